// chooser.cpp - asking the user for a script when none was given.
//
// On a desktop the question is the file chooser of zenity, started directly with an argument
// vector (never through a shell, so no path or title is ever read as a command). It answers
// with the chosen path on its standard output and tells cancel (exit status 1) from failure
// (anything else). Without a display or without zenity the question goes to the console.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "host/host.h"

namespace {

const char* const kChooserTitle = "Chose a Plexida file to run:";
const char* const kChooserProgram = "zenity";

// Exit statuses of the chooser process.
constexpr int kChooserCancelled = 1;
constexpr int kChooserNotStarted = 127;

// The longest answer taken from the chooser; a longer one is no path we can open.
constexpr size_t kMaxAnswer = 4096;

std::string currentDirectory() {
    std::error_code error;
    std::filesystem::path dir = std::filesystem::current_path(error);
    return error ? std::string(".") : dir.string();
}

// Reads everything the child writes, keeping the first kMaxAnswer bytes.
std::string drain(int fd) {
    std::string answer;
    char block[512];
    while (true) {
        ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size_t room = kMaxAnswer - std::min(kMaxAnswer, answer.size());
        answer.append(block, std::min(size_t(n), room));
    }
    return answer;
}

int waitForChild(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return kChooserNotStarted;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return kChooserNotStarted;
}

// Runs the chooser program with its answer on a pipe; stdin and stderr go to /dev/null (its
// toolkit's warnings are not ours to show).
ChooserResult runChooser(const std::string& program) {
    std::string title = std::string("--title=") + kChooserTitle;
    std::string start = "--filename=" + currentDirectory() + "/";
    std::string name = kChooserProgram;
    std::string mode = "--file-selection";
    char* argv[] = {name.data(), mode.data(), title.data(), start.data(), nullptr};

    ChooserResult result;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.outcome = ChooserOutcome::Failed;
        result.errorCode = kChooserNotStarted;
        return result;
    }
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDERR_FILENO);
        }
        dup2(pipeFds[1], STDOUT_FILENO);
        execvp(program.c_str(), argv);
        _exit(kChooserNotStarted);
    }
    close(pipeFds[1]);
    std::string answer = pid > 0 ? drain(pipeFds[0]) : std::string();
    close(pipeFds[0]);
    int status = pid > 0 ? waitForChild(pid) : kChooserNotStarted;

    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    if (status == 0 && !answer.empty()) {
        result.outcome = ChooserOutcome::Chosen;
        result.path = answer;
    } else if (status == 0 || status == kChooserCancelled) {
        result.outcome = ChooserOutcome::Cancelled;
    } else {
        result.outcome = ChooserOutcome::Failed;
        result.errorCode = status;
    }
    return result;
}

// The console form of the question: the title, then one line with the path.
ChooserResult askOnConsole(Console& console) {
    console.out << kChooserTitle << ' ';
    console.out.flush();
    ChooserResult result;
    std::string answer;
    if (!std::getline(console.in, answer)) return result;
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    if (answer.empty()) return result;
    result.outcome = ChooserOutcome::Chosen;
    result.path = answer;
    return result;
}

}  // namespace

bool desktopAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || name.empty() || name.find('/') != std::string::npos) return "";
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return "";
}

ChooserResult chooseScriptFile(Console& console, bool allowWindow) {
    if (allowWindow && desktopAvailable()) {
        std::string program = findOnPath(kChooserProgram);
        if (!program.empty()) return runChooser(program);
    }
    return askOnConsole(console);
}
