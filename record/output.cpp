// output.cpp - the recording's file: written under no name, named when complete.
//
// Linux lets a file be created in a folder without a name (O_TMPFILE): if the program is
// killed, even by SIGKILL, the file simply vanishes. When complete it is linked under a hidden
// name beside the target and renamed over the target, so the target is either the old file
// or the complete new one. File systems without O_TMPFILE get a hidden temporary name at once;
// SIGINT, SIGTERM and SIGHUP then remove it before the program ends as the signal asks; one
// left by a process killed outright (SIGKILL, a power cut) is removed by the next recording to
// the same name, once that process is gone (the hidden name holds its process id).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>

#include "record/internal.h"

namespace {

// The hidden name that a signal must remove, for the handler (no allocation there).
char signalTempName[4096];
struct sigaction previousActions[3];
constexpr int kCleanupSignals[3] = {SIGINT, SIGTERM, SIGHUP};

void removeTempOnSignal(int signal) {
    if (signalTempName[0]) unlink(signalTempName);
    // End as the signal asks: its default action.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void guardTempName(const std::string& name) {
    if (name.size() >= sizeof signalTempName) return;
    std::memcpy(signalTempName, name.c_str(), name.size() + 1);
    struct sigaction action {};
    action.sa_handler = removeTempOnSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i) sigaction(kCleanupSignals[i], &action, &previousActions[i]);
}

void unguardTempName() {
    if (!signalTempName[0]) return;
    for (int i = 0; i < 3; ++i) sigaction(kCleanupSignals[i], &previousActions[i], nullptr);
    signalTempName[0] = '\0';
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The hidden names of a target are ".<name>.<process id>-<random>", beside it.
std::string hiddenPrefix(const std::string& target) {
    size_t slash = target.find_last_of('/');
    return "." + (slash == std::string::npos ? target : target.substr(slash + 1)) + ".";
}

// A hidden name beside the target that nothing uses yet.
std::string hiddenNameBeside(const std::string& target) {
    static std::mt19937_64 random{std::random_device{}()};
    size_t slash = target.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, "%ld-%08llx", static_cast<long>(getpid()),
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFULL));
    return folder + hiddenPrefix(target) + suffix;
}

// Removes the hidden files of this target left by recordings whose process no longer exists
// (a process killed outright cannot remove its own).
void removeLeftovers(const std::string& target) {
    std::string folder = folderOf(target), prefix = hiddenPrefix(target);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string rest = name.substr(prefix.size());
        size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.size() - dash - 1 != 8 ||
            rest.find_first_not_of("0123456789") != dash ||
            rest.find_first_not_of("0123456789abcdef", dash + 1) != std::string::npos)
            continue;
        long pid = std::strtol(rest.c_str(), nullptr, 10);
        if (pid <= 0 || pid == long(getpid()) || kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        unlink((folder + "/" + name).c_str());
    }
    closedir(dir);
}

mode_t newFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Refuses a target that is a folder or a file that may not be written.
bool checkTarget(const std::string& target, std::string& error) {
    struct stat info {};
    if (stat(target.c_str(), &info) != 0) return true;
    if (S_ISDIR(info.st_mode)) {
        error = "cannot record to " + target + ": it is a folder";
        return false;
    }
    if (access(target.c_str(), W_OK) != 0) {
        error = "cannot record to " + target + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool fail(OutputFile& file, const char* what) {
    if (file.error.empty()) file.error = std::string(what) + " " + file.target + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool outputWithoutUnnamedFiles = false;

bool outputOpen(OutputFile& file, const std::string& target, std::string& error) {
    outputDiscard(file);
    file = OutputFile{};
    file.target = target;
    if (!checkTarget(target, error)) return false;
    removeLeftovers(target);
    std::string folder = folderOf(target);
    if (!outputWithoutUnnamedFiles) {
        file.fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, newFileMode());
        if (file.fd >= 0) return true;
    } else {
        errno = EOPNOTSUPP;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        error = "cannot record to " + target + ": " + std::strerror(errno);
        return false;
    }
    // No unnamed files on this file system: a hidden name, removed on failure or signal.
    for (int attempt = 0; attempt < 8 && file.fd < 0; ++attempt) {
        file.tempName = hiddenNameBeside(target);
        file.fd = open(file.tempName.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, newFileMode());
        if (file.fd < 0 && errno != EEXIST) break;
    }
    if (file.fd < 0) {
        error = "cannot record to " + target + ": " + std::strerror(errno);
        file.tempName.clear();
        return false;
    }
    guardTempName(file.tempName);
    return true;
}

bool outputWrite(OutputFile& file, const void* data, size_t size) {
    if (!file.error.empty()) return false;
    auto bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(file.fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(file, "cannot write");
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

bool outputWriteAt(OutputFile& file, const void* data, size_t size, int64_t offset) {
    if (!file.error.empty()) return false;
    auto bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = pwrite(file.fd, bytes, size, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(file, "cannot write");
        bytes += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}

int64_t outputSeek(OutputFile& file, int64_t offset, int whence) {
    if (!file.error.empty()) return -1;
    off_t position = lseek(file.fd, off_t(offset), whence);
    if (position < 0) {
        fail(file, "cannot seek in");
        return -1;
    }
    return position;
}

bool outputCommit(OutputFile& file, std::string& error) {
    if (file.fd < 0) {
        error = "no recording to write to " + file.target;
        return false;
    }
    if (!file.error.empty()) {
        error = file.error;
        outputDiscard(file);
        return false;
    }
    if (file.tempName.empty()) {
        // Give the unnamed file a hidden name, then the target's.
        std::string procPath = "/proc/self/fd/" + std::to_string(file.fd);
        for (int attempt = 0; attempt < 8; ++attempt) {
            file.tempName = hiddenNameBeside(file.target);
            guardTempName(file.tempName);
            if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, file.tempName.c_str(),
                       AT_SYMLINK_FOLLOW) == 0)
                break;
            int cause = errno;
            unguardTempName();
            file.tempName.clear();
            if (cause != EEXIST) {
                error = "cannot name the recording " + file.target + ": " + std::strerror(cause);
                outputDiscard(file);
                return false;
            }
        }
    }
    bool closed = close(file.fd) == 0;
    file.fd = -1;
    if (!closed || std::rename(file.tempName.c_str(), file.target.c_str()) != 0) {
        error = "cannot write " + file.target + ": " + std::strerror(errno);
        outputDiscard(file);
        return false;
    }
    file.tempName.clear();
    unguardTempName();
    return true;
}

void outputDiscard(OutputFile& file) {
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    if (!file.tempName.empty()) unlink(file.tempName.c_str());
    file.tempName.clear();
    unguardTempName();
}
