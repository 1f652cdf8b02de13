// files.cpp - reading a whole regular file without blocking and without holding more than a limit.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/pages.h"

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

std::string sizeText(size_t limit) {
    if (limit >= (size_t{1} << 20) && limit % (size_t{1} << 20) == 0)
        return std::to_string(limit >> 20) + " MB";
    return std::to_string(limit) + " bytes";
}

}  // namespace

std::string nonRegularKind(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) return "";
    return kindOf(st.st_mode);
}

int openRegularFile(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

namespace {

FileRead readFile(const std::string& path, size_t limit, std::string& text) {
    text.clear();
    if (path.empty()) {
        errno = ENOENT;
        return FileRead::CannotOpen;
    }
    // O_NONBLOCK: opening a FIFO without a writer (or a device that waits) returns at once.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENXIO ? FileRead::NotRegular : FileRead::CannotOpen;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return FileRead::NotRegular;
    }
    if (st.st_size > 0 && uint64_t(st.st_size) > limit) {
        close(fd);
        return FileRead::TooLarge;
    }
    // The size can change while we read (a file still being written): the limit is checked on
    // what is read, never on what stat said. The bytes go straight into room for what stat
    // said and one byte more (where the end shows), taken once; a file that grows meanwhile
    // gets more room as it comes.
    std::string data;
    const size_t most = limit < SIZE_MAX ? limit + 1 : limit;  // enough to see the limit passed
    size_t room = std::min(size_t(std::max<off_t>(st.st_size, 0)) + 1, most);
    data.reserve(room);
    preferHugePages(data.data(), data.capacity());
    data.resize(room);
    size_t used = 0;
    for (;;) {
        if (used == data.size()) {
            if (used > limit) {
                close(fd);
                return FileRead::TooLarge;
            }
            data.resize(std::min(std::max(used * 2, size_t{1} << 16), most));
        }
        ssize_t got = read(fd, data.data() + used, data.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            close(fd);
            errno = saved;
            return FileRead::CannotOpen;
        }
        if (got == 0) break;
        used += size_t(got);
    }
    close(fd);
    if (used > limit) return FileRead::TooLarge;
    data.resize(used);
    text.swap(data);
    return FileRead::Ok;
}

std::string problemText(FileRead result, const std::string& path, size_t limit, int error) {
    switch (result) {
    case FileRead::Ok: return "";
    case FileRead::CannotOpen: return "cannot read " + path + ": " + std::strerror(error);
    case FileRead::NotRegular: {
        std::string kind = nonRegularKind(path);
        if (kind.empty() || kind == "not a regular file") return path + " is not a regular file";
        return path + " is " + kind + ", not a regular file";
    }
    case FileRead::TooLarge: return path + " is larger than " + sizeText(limit);
    }
    return "";
}

}  // namespace

FileRead readRegularFile(const std::string& path, size_t limit, std::string& text,
                         std::string* problem) {
    FileRead result = readFile(path, limit, text);
    int error = errno;
    if (problem != nullptr) *problem = problemText(result, path, limit, error);
    return result;
}
