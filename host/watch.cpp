// watch.cpp - plexida --watch: run the lesson again whenever its file is saved.
//
// The window stays open across runs. The script's directory is watched with inotify rather
// than the file itself, so that editors that save by writing a new file and renaming it over
// the old one are seen as well. A save during a run ends that run through the display's
// interrupt check (as if the window had been closed, without closing it); a save between runs
// starts the next one. While the file does not compile the window shows the error report
// (the console and plxerror.txt get it as always). Closing the window ends the watch; on the
// headless backend so does the --max-time limit, counted in virtual time that passes while a
// run waits and, between runs, as real time goes by.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ostream>

#include "drawing/fonts.h"
#include "drawing/raster.h"
#include "drawing/text.h"
#include "host/host.h"
#include "runtime/page.h"
#include "runtime/run_driver.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kCheckEvery = std::chrono::milliseconds(20);   // file checks during a run
constexpr auto kSettleTime = std::chrono::milliseconds(150);  // quiet time after a save
constexpr int kIdleStepMs = 50;

// Saves of one file, seen through an inotify watch on its directory.
class FileWatch {
public:
    ~FileWatch() {
        if (fd_ >= 0) close(fd_);
    }

    bool start(const std::string& path, std::string& error) {
        size_t sep = path.find_last_of('/');
        std::string dir = sep == std::string::npos ? "." : (sep == 0 ? "/" : path.substr(0, sep));
        name_ = sep == std::string::npos ? path : path.substr(sep + 1);
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0 || inotify_add_watch(fd_, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
            error = "cannot watch " + dir + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }

    int fd() const { return fd_; }

    // True when the file was saved since the last call (reads every waiting event).
    bool saved() {
        alignas(inotify_event) char buffer[4096];
        bool seen = false;
        for (;;) {
            ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) return seen;
            for (ssize_t i = 0; i + ssize_t(sizeof(inotify_event)) <= n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + i);
                if (e->len > 0 && name_ == e->name) seen = true;
                i += ssize_t(sizeof(inotify_event)) + ssize_t(e->len);
            }
        }
    }

    // The interrupt check of the display: asks the kernel at most every kCheckEvery.
    static bool interruptCheck(void* user) {
        auto* watch = static_cast<FileWatch*>(user);
        Clock::time_point now = Clock::now();
        if (now - watch->lastCheck_ < kCheckEvery) return false;
        watch->lastCheck_ = now;
        return watch->saved();
    }

    // Waits until no save has come for kSettleTime: an editor may write a file in several steps.
    void settle() {
        while (waitReadable(std::chrono::duration_cast<std::chrono::milliseconds>(kSettleTime).count()))
            saved();
    }

    bool waitReadable(int64_t milliseconds) {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, int(milliseconds)) > 0;
    }

private:
    int fd_ = -1;
    std::string name_;
    Clock::time_point lastCheck_{};
};

// Paints the error report on the window, black on white, a line of the 16-pixel font each.
void showReport(const std::vector<std::string>& report) {
    if (!displayIsOpen()) displayOpen(kDefaultScreenWidth, kDefaultScreenHeight);
    uint8_t* screen = displayScreen();
    if (screen == nullptr) return;
    int width = 0, height = 0, bits = 0;
    displayInfo(width, height, bits);
    std::fill(screen + 4, screen + 4 + size_t(width) * size_t(height) * size_t(bits / 8), 0xFF);
    loadBuiltinResources();
    const Font& font = builtinFont(false, 16);
    int step = std::max(fontLineHeight(font), 1);
    int y = 8;
    for (const std::string& line : report) {
        if (y + step > height) break;
        printText(screen, line, font, 8, y, 0x000000, kMaskColour);
        y += step;
    }
    displayMarkDirty();
    displayPresent();
}

// Between runs: waits for the next save. False when the window was closed (or the headless
// time limit passed) first.
bool waitForSave(FileWatch& watch) {
    bool headless = std::strcmp(displayBackendName(), "headless") == 0;
    for (;;) {
        if (headless && watch.waitReadable(kIdleStepMs) && watch.saved()) return true;
        displaySleep(kIdleStepMs);  // the window's events; the headless clock moves on
        if (displayInterrupted()) return true;
        if (displayQuitRequested()) return false;
        if (!headless && watch.saved()) return true;
    }
}

}  // namespace

int watchScriptFile(const HostOptions& options, const std::string& path, Console& console) {
    FileWatch watch;
    std::string error;
    if (!watch.start(path, error)) {
        console.err << "plexida: " << error << '\n';
        return kUsageStatus;
    }
    displaySetInterruptCheck(&FileWatch::interruptCheck, &watch);
    console.out << "Watching " << path << ": save it to run it again, close the window to end."
                << '\n';
    std::string shownError;
    for (;;) {
        displayClearInterrupt();
        std::vector<int32_t> codes(1), lines(1);
        WarningReport warnings{true};
        int32_t result = runScriptFile(path, codes, lines, console, runScriptLinesKeepingPicture, false,
                                       options.warnings || options.werror ? &warnings : nullptr);
        if (result == -1 || result == -2) {
            showReport(compileReportLines(result, codes, lines));
            displayTakeSnapshot();  // the report is what the window shows now
        }
        std::string displayError = displayLastError();
        if (!displayError.empty() && displayError != shownError)
            console.err << "plexida: " << displayError << '\n';
        shownError = displayError;
        console.out.flush();
        if (displayQuitRequested() && !displayInterrupted()) break;
        if (!displayInterrupted() && !waitForSave(watch)) break;
        watch.settle();
        console.out << "--- " << path << " was saved: running it again" << '\n';
    }
    displaySetInterruptCheck(nullptr, nullptr);
    return 0;
}
