// files.h - reading a whole file that a user named (a script, an input file) safely.
//
// Such a path may name anything: a FIFO that no one writes to, a device of endless bytes, a
// directory, a file of gigabytes. The file is opened without blocking, anything but a regular
// file is refused before a byte is read, and reading stops one byte past the limit, so no more
// than the limit is ever held.
#pragma once

#include <cstddef>
#include <string>

enum class FileRead {
    Ok,
    CannotOpen,   // missing, no permission, ...
    NotRegular,   // a directory, FIFO, socket or device
    TooLarge,     // more than the limit
};

// Reads the file at `path` into `text` (cleared first; left empty unless the result is Ok).
// Unless the result is Ok, `problem` (when given) receives a one-line reason that names the
// path: "events.txt is a directory, not a regular file", "cannot read events.txt: No such
// file or directory", "events.txt is larger than 4 MB".
FileRead readRegularFile(const std::string& path, size_t limit, std::string& text,
                         std::string* problem = nullptr);

// Opens a regular file for reading without blocking (the descriptor is left non-blocking,
// which changes nothing for a regular file); -1 for anything else or a failure (errno set,
// EISDIR/ENODEV... not guaranteed: use nonRegularKind to tell).
int openRegularFile(const std::string& path);

// What kind of thing `path` names when it exists but is not a regular file ("a directory",
// "a FIFO", "a device", "a socket"); "" for a regular file or a path that cannot be examined.
// Never opens the path.
std::string nonRegularKind(const std::string& path);
