// host_fixture.h - what the host tests share: a scratch directory, whole-file reads and
// writes, environment and working-directory guards, and running the real program.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"

extern char** environ;

namespace hosttest {

namespace fs = std::filesystem;

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh directory per test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("plx_host_") + info->test_suite_name() + "_" + info->name() +
                           "_" + std::to_string(getpid());
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = fs::temp_directory_path() / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Changes the working directory for the guard's lifetime.
class WorkingDir {
public:
    explicit WorkingDir(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~WorkingDir() { fs::current_path(old_); }

private:
    fs::path old_;
};

// Sets (or, with nullopt, removes) an environment variable for the guard's lifetime.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A console fed from a string, its output kept.
struct FakeConsole {
    std::istringstream in;
    std::ostringstream out, err;
    Console console{in, out, err};
    explicit FakeConsole(const std::string& input = "") : in(input) {}
    // What is left unread of the input.
    std::string unread() {
        std::string rest, line;
        while (std::getline(in, line)) rest += line + "\n";
        return rest;
    }
};

// Feeds std::cin from a string for the guard's lifetime (the exported routines read it).
class StdinFrom {
public:
    explicit StdinFrom(const std::string& text) : buffer_(text), old_(std::cin.rdbuf(&buffer_)) {}
    ~StdinFrom() { std::cin.rdbuf(old_); }

private:
    std::stringbuf buffer_;
    std::streambuf* old_;
};

struct ProgramRun {
    int status = -1000;  // exit status, or -1000 when it did not exit normally
    std::string out, err;
};

// Runs the real plexida program with standard input from /dev/null, in `dir`.
inline ProgramRun runProgram(const std::vector<std::string>& args, const fs::path& dir) {
    std::string program = std::string(PLX_BINARY_DIR) + "/plexida";
    fs::path outFile = dir / ".stdout", errFile = dir / ".stderr";
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    WorkingDir here(dir);
    pid_t pid = 0;
    ProgramRun run;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = readFile(outFile).value_or("");
    run.err = readFile(errFile).value_or("");
    return run;
}

}  // namespace hosttest
