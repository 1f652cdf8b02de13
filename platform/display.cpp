// display.cpp - the screen framebuffer, the quit state and the choice of backend.
//
// The framebuffer is an image buffer of 2 bytes per pixel (5-6-5) owned here; the backend in
// use shows it when it changed, at the next sleep or input read. Every public routine of
// display.h goes through `active`, the backend chosen by displayConfigure (or, without a
// configuration, chosen on first use as for default options). The window backend comes from
// the window module, loaded only when a window is wanted and a display is named
// (window_loader.cpp).
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "base/pages.h"
#include "platform/backend.h"
#include "platform/pixel_rows.h"

namespace {

constexpr int kMaxSide = 4096;
constexpr int kHeaderBytes = 4;

// The screen's bytes (header and rows): from the region of screenfuls (base/pages.h), which
// the page shares, or from malloc.
class ScreenBytes {
public:
    ScreenBytes() = default;
    ScreenBytes(const ScreenBytes&) = delete;
    ScreenBytes& operator=(const ScreenBytes&) = delete;
    ~ScreenBytes() { clear(); }

    bool empty() const { return data_ == nullptr; }
    uint8_t* data() const { return data_; }
    size_t size() const { return bytes_; }
    // Room for `bytes` bytes, every one 0 (the old bytes are dropped); throws std::bad_alloc
    // when memory runs out.
    void allocateZeroed(size_t bytes) {
        clear();
        bool zeroed = false;
        auto* p = static_cast<uint8_t*>(takeBigBuffer(bytes, &zeroed));
        if (p == nullptr) throw std::bad_alloc();
        if (!zeroed) std::memset(p, 0, bytes);
        data_ = p;
        bytes_ = bytes;
    }
    void clear() {
        giveBigBuffer(data_);
        data_ = nullptr;
        bytes_ = 0;
    }
    void swap(ScreenBytes& other) {
        std::swap(data_, other.data_);
        std::swap(bytes_, other.bytes_);
    }

private:
    uint8_t* data_ = nullptr;
    size_t bytes_ = 0;
};

const Backend* active = nullptr;
BackendOptions currentOptions;
ScreenBytes screen;  // empty while no window is open
int screenWidth = 0, screenHeight = 0;
bool dirty = false;
ScreenRect changed;   // what changed since the last present (with `dirty`): the recorder looks there
// Per screen row, the columns that changed since the last present (empty outside `changed`'s
// rows): a page put on the screen marks in each row only the stretch that differed there.
std::vector<ScreenRowSpan> changedRows;
std::vector<ScreenRowSpan> presentedRows;  // changedRows of the present under way (then emptied)
bool rowsKnown = true;  // false once the whole screen was marked: changedRows then say nothing
bool quit = false;
bool interrupted = false;  // the quit state came from the interrupt check, not from the user
DisplayInterruptCheck interruptCheck = nullptr;
void* interruptUser = nullptr;
int frameCount = 0;
std::vector<uint8_t> lastFrame;
std::vector<uint8_t> snapshotImage;
bool keepLastFrame = false;  // only a test asks for it (displayResetHeadless): a program run
                             // does not copy every frame it shows
DisplayFrameHook frameHook = nullptr;
const DisplayRecorder* recorder = nullptr;
void* frameHookUser = nullptr;
std::string lastError;
double framesClockStart = 0;  // timer value at the configuration: frame names count from it
std::string title;
std::vector<uint32_t> icon;
int iconWidth = 0, iconHeight = 0;

// displayYield's account of real time spent computing while the virtual clock stood still.
using RealClock = std::chrono::steady_clock;
constexpr RealClock::duration kBusyCatchUp = std::chrono::milliseconds(50);
double clockAtYield = -1;
RealClock::time_point realAtYield = RealClock::now();
RealClock::duration busy{};

const uint16_t* screenPixels() { return reinterpret_cast<const uint16_t*>(screen.data() + kHeaderBytes); }

ScreenRect wholeScreen() { return ScreenRect{0, 0, screenWidth, screenHeight}; }

// Widens the rectangle of what changed (not the rows).
void uniteChanged(const ScreenRect& r) {
    if (r.empty()) return;
    if (changed.empty()) {
        changed = r;
        return;
    }
    int x2 = std::max(changed.x + changed.width, r.x + r.width);
    int y2 = std::max(changed.y + changed.height, r.y + r.height);
    changed.x = std::min(changed.x, r.x);
    changed.y = std::min(changed.y, r.y);
    changed.width = x2 - changed.x;
    changed.height = y2 - changed.y;
}

// Columns [left, right) of a row (inside the screen) changed; `exact` when these are the first
// and last columns that differ from what the row showed (an image put on an unchanged row).
void markRow(int y, int left, int right, bool exact = false) {
    ScreenRowSpan& s = changedRows[size_t(y)];
    if (s.right <= s.left) {
        s = ScreenRowSpan{left, right, exact};
        return;
    }
    s.left = std::min(s.left, left);
    s.right = std::max(s.right, right);
    s.exact = false;
}

// Adds a rectangle (already inside the screen) to what changed, without asking for a present.
void widenChanged(const ScreenRect& r) {
    if (r.empty()) return;
    if (r.width == screenWidth && r.height == screenHeight) rowsKnown = false;
    if (rowsKnown)
        for (int y = r.y; y < r.y + r.height; ++y) markRow(y, r.x, r.x + r.width);
    uniteChanged(r);
}

// Adds a rectangle (already inside the screen) to what changed since the last present.
void addChanged(const ScreenRect& r) {
    dirty = true;
    widenChanged(r);
}

void stopActive() {
    if (active) active->stop();
    active = nullptr;
    screen.clear();
    screenWidth = screenHeight = 0;
    dirty = false;
    changed = {};
    changedRows.clear();
    presentedRows.clear();
    rowsKnown = true;
    quit = false;
    interrupted = false;
    frameCount = 0;
    lastFrame.clear();
    snapshotImage.clear();
    keepLastFrame = false;
    lastError.clear();
}

// Makes the --frames folder (and the folders above it) when missing. False with the reason
// when it cannot be made or written.
bool prepareFramesDir(const std::string& dir, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(dir, failure);
    if (!failure && !std::filesystem::is_directory(dir, failure)) failure = std::make_error_code(std::errc::not_a_directory);
    if (!failure && access(dir.c_str(), W_OK | X_OK) != 0) failure = std::error_code(errno, std::generic_category());
    if (!failure) return true;
    error = "cannot create the frames folder " + dir + ": " + failure.message();
    return false;
}

// Writes the frame just shown into the --frames folder as frame-<number>-<ms>ms.png.
void writeFrame() {
    if (currentOptions.framesDir.empty()) return;
    char name[64];
    double millis = std::max(0.0, std::floor((active->timer() - framesClockStart) * 1000.0 + 0.5));
    std::snprintf(name, sizeof name, "/frame-%06d-%09lldms.png", frameCount,
                  static_cast<long long>(std::min(millis, 999999999999.0)));
    std::string error;
    if (!writePng565(currentOptions.framesDir + name, screenPixels(), screenWidth, screenHeight, error))
        displaySetLastError(error);
}

// Whether a display is named at all: without one the window module is not even loaded.
bool displayNamed() {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__EMSCRIPTEN__)
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

#ifndef __EMSCRIPTEN__
// The window backend, loaded on first need; when it cannot be loaded although a display is
// there, the user is told once why the lesson runs without a window.
const Backend* windowBackend() {
    std::string error;
    const Backend* window = loadWindowBackend(error);
    static bool told = false;
    if (window == nullptr && !told) {
        told = true;
        std::fprintf(stderr, "plexida: %s; running without a window\n", error.c_str());
    }
    return window;
}
#endif

// Starts the backend the options ask for: the window when a display answers, else headless.
bool startBackend(const BackendOptions& options, std::string& error) {
    stopActive();
    currentOptions = options;
    if (!options.framesDir.empty() && !prepareFramesDir(options.framesDir, error)) {
        currentOptions = BackendOptions{};
        return false;
    }
    if (!options.headless && displayNamed()) {
        std::string windowError;
#ifdef __EMSCRIPTEN__
        const Backend* window = &browserBackend;  // the web page is the window
#else
        const Backend* window = windowBackend();
#endif
        if (window != nullptr && window->start(options, windowError)) {
            active = window;
            framesClockStart = active->timer();
            return true;
        }
    }
    if (!headlessBackend.start(options, error)) {
        headlessBackend.stop();
        return false;
    }
    active = &headlessBackend;
    framesClockStart = active->timer();
    return true;
}

// The backend in use; the first use without a configuration chooses one for default options.
const Backend& backend() {
    if (!active) {
        std::string error;
        startBackend(BackendOptions{}, error);
        if (!active) {  // headless with no input file cannot fail; be safe anyway
            BackendOptions headless;
            headless.headless = true;
            startBackend(headless, error);
        }
    }
    return *active;
}

}  // namespace

// ---- Configuration ---------------------------------------------------------------------------

bool displayConfigure(const BackendOptions& options, std::string& error) {
    error.clear();
    return startBackend(options, error);
}

const char* displayBackendName() { return active ? active->name : ""; }

void displayShutdown() { stopActive(); }

void displayMaxSize(int& width, int& height) {
    width = kMaxSide;
    height = kMaxSide;
}

const BackendOptions& displayOptions() { return currentOptions; }

// ---- The screen ------------------------------------------------------------------------------

bool displayOpen(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    const Backend& b = backend();
    if (!b.open(width, height)) return false;
    const size_t bytes = kHeaderBytes + size_t(width) * height * 2;
    ScreenBytes fresh;
    fresh.allocateZeroed(bytes);
    uint16_t header[2] = {uint16_t(width << 3 | 2), uint16_t(height)};
    std::memcpy(fresh.data(), header, sizeof header);
    // Keep the overlapping top-left part of the old picture.
    int keepW = std::min(width, screenWidth), keepH = std::min(height, screenHeight);
    for (int y = 0; y < keepH; ++y)
        std::memcpy(fresh.data() + kHeaderBytes + size_t(y) * width * 2,
                    screen.data() + kHeaderBytes + size_t(y) * screenWidth * 2, size_t(keepW) * 2);
    screen.swap(fresh);
    screenWidth = width;
    screenHeight = height;
    b.setTitle(title);
    if (!icon.empty()) b.setIcon(icon.data(), iconWidth, iconHeight);
    changed = {};
    changedRows.assign(size_t(height), ScreenRowSpan{});
    presentedRows.assign(size_t(height), ScreenRowSpan{});
    addChanged(wholeScreen());
    return true;
}

bool displayIsOpen() { return !screen.empty(); }

uint8_t* displayScreen() { return screen.empty() ? nullptr : screen.data(); }

void displayMarkDirty() {
    if (!screen.empty()) addChanged(wholeScreen());
}

void displayMarkChanged(const ScreenRect& r) {
    if (screen.empty()) return;
    int x1 = std::max(r.x, 0), y1 = std::max(r.y, 0);
    int x2 = int(std::min<int64_t>(int64_t(r.x) + std::max(r.width, 0), screenWidth));
    int y2 = int(std::min<int64_t>(int64_t(r.y) + std::max(r.height, 0), screenHeight));
    addChanged(x2 > x1 && y2 > y1 ? ScreenRect{x1, y1, x2 - x1, y2 - y1} : ScreenRect{});
}

bool displayPutImage(const uint8_t* image, int x, int y) {
    if (screen.empty() || image == nullptr) return false;
    uint16_t header[2];
    std::memcpy(header, image, sizeof header);
    int width = header[0] >> 3, height = header[1];
    if ((header[0] & 7) != 2) return false;
    // The part of the image on the screen.
    int x1 = std::max(x, 0), y1 = std::max(y, 0);
    int x2 = int(std::min<int64_t>(int64_t(x) + width, screenWidth));
    int y2 = int(std::min<int64_t>(int64_t(y) + height, screenHeight));
    int left = screenWidth, right = -1, top = -1, bottom = -1;
    const int span = x2 - x1;
    for (int row = y1; row < y2 && span > 0; ++row) {
        const uint16_t* from = reinterpret_cast<const uint16_t*>(image + kHeaderBytes) +
                               (size_t(row - y) * width + size_t(x1 - x));
        uint16_t* to = reinterpret_cast<uint16_t*>(screen.data() + kHeaderBytes) + size_t(row) * screenWidth + x1;
        if (std::memcmp(from, to, size_t(span) * 2) == 0) continue;
        int first = equalUntil(from, to, 0, span);
        int last = equalSince(from, to, first, span - 1);
        std::memcpy(to + first, from + first, size_t(last - first + 1) * 2);
        if (rowsKnown) markRow(row, x1 + first, x1 + last + 1, true);
        left = std::min(left, x1 + first);
        right = std::max(right, x1 + last);
        if (top < 0) top = row;
        bottom = row;
    }
    dirty = true;
    uniteChanged(top >= 0 ? ScreenRect{left, top, right - left + 1, bottom - top + 1} : ScreenRect{});
    return true;
}

void displayInfo(int& width, int& height, int& bitsPerPixel) {
    width = screenWidth;
    height = screenHeight;
    bitsPerPixel = screen.empty() ? 0 : 16;
}

void displaySetTitle(const std::string& text) {
    title = text;
    if (active) active->setTitle(title);
}

void displaySetIcon(const uint8_t* image) {
    if (!image) return;
    uint16_t header[2];
    std::memcpy(header, image, sizeof header);
    int width = header[0] >> 3, height = header[1];
    if ((header[0] & 7) != 4 || width < 1 || height < 1) return;  // only 4-byte pixels
    icon.resize(size_t(width) * height);
    std::memcpy(icon.data(), image + kHeaderBytes, icon.size() * 4);
    iconWidth = width;
    iconHeight = height;
    if (active && !screen.empty()) active->setIcon(icon.data(), iconWidth, iconHeight);
}

void displayAnnounce(const std::string& text) {
    if (active && active->announce) active->announce(text);
}

void displayPresentIfDirty() {
    if (!dirty || screen.empty() || !active) return;
    dirty = false;
    ScreenRect shownChange = changed;
    changed = {};
    presentedRows.swap(changedRows);  // changedRows: the emptied rows of the present before
    bool shownRowsKnown = rowsKnown;
    rowsKnown = true;
    ++frameCount;
    active->present(screenPixels(), screenWidth, screenHeight);
    writeFrame();
    if (keepLastFrame && active == &headlessBackend) lastFrame.assign(screen.data(), screen.data() + screen.size());
    if (frameHook) frameHook(screen.data(), active->timer(), frameHookUser);
    if (recorder)
        recorder->frame(screenPixels(), screenWidth, screenHeight, shownChange,
                        shownRowsKnown ? presentedRows.data() : nullptr, active->timer());
    int clearTo = std::min(shownChange.y + shownChange.height, int(presentedRows.size()));
    if (clearTo > shownChange.y)
        std::fill(presentedRows.begin() + shownChange.y, presentedRows.begin() + clearTo, ScreenRowSpan{});
}

void displayPresent() { displayPresentIfDirty(); }

// ---- Input, time and the quit state ----------------------------------------------------------

// Asks the interrupt check, if there is one, at every read and sleep.
void pollInterrupt() {
    if (quit || interruptCheck == nullptr) return;
    if (interruptCheck(interruptUser)) quit = interrupted = true;
}

int displayReadKey(uint8_t key[2]) {
    const Backend& b = backend();
    displayPresentIfDirty();
    pollInterrupt();
    if (quit) return 0;
    int n = b.readKey(key);
    return quit ? 0 : n;
}

void displayReadMouse(int& x, int& y, int& wheel, int& buttons) {
    const Backend& b = backend();
    displayPresentIfDirty();
    x = y = wheel = buttons = -1;
    pollInterrupt();
    if (quit) return;
    b.readMouse(x, y, wheel, buttons);
    if (quit) x = y = wheel = buttons = -1;
}

void displayFlushKeys() { backend().flushKeys(); }

double displayTimer() { return backend().timer(); }

void displaySleep(int milliseconds) {
    const Backend& b = backend();
    displayPresentIfDirty();
    pollInterrupt();
    if (quit) return;
    b.sleep(std::max(milliseconds, 1));
}

void displayYield() {
    double now = displayTimer();
    RealClock::time_point real = RealClock::now();
    busy = now == clockAtYield ? busy + (real - realAtYield) : RealClock::duration{};
    realAtYield = real;
    int millis = 1;
    if (busy >= kBusyCatchUp && active == &headlessBackend) {
        auto busyMillis = std::chrono::duration_cast<std::chrono::milliseconds>(busy).count();
        millis = int(std::min<int64_t>(busyMillis, INT32_MAX));
        busy = RealClock::duration{};
    }
    displaySleep(millis);
    clockAtYield = displayTimer();
}

void displayRequestQuit() {
    quit = true;
    interrupted = false;  // the user's quit outlasts any interrupt
}

void displayStartRun() {
    if (active != &headlessBackend) return;
    // A quit state that only the time limit set belongs to the run that ran out of time.
    if (headlessRestartLimit()) quit = false;
}

bool displayQuitRequested() { return quit; }

void displaySetInterruptCheck(DisplayInterruptCheck check, void* user) {
    interruptCheck = check;
    interruptUser = user;
}

bool displayInterrupted() { return interrupted; }

void displayClearInterrupt() {
    if (!interrupted) return;
    quit = interrupted = false;
}

// ---- Pictures --------------------------------------------------------------------------------

bool displaySavePng(const std::string& path) {
    if (screen.empty()) return false;
    std::string error;
    return writePng565(path, screenPixels(), screenWidth, screenHeight, error);
}

bool displayTakeSnapshot() {
    displayPresentIfDirty();
#ifdef __EMSCRIPTEN__
    // Only the web page shows it again; elsewhere a copy costs a screenful of fresh memory
    // for nothing.
    snapshotImage.assign(screen.data(), screen.data() + screen.size());
#endif
    std::string recordError;
    if (recorder && active && !recorder->end(active->timer(), recordError))
        displaySetLastError(recordError);
    if (currentOptions.snapshotPath.empty()) return true;
    if (screen.empty()) {
        lastError = "no screen to write to " + currentOptions.snapshotPath;
        return false;
    }
    std::string error;
    if (writePng565(currentOptions.snapshotPath, screenPixels(), screenWidth, screenHeight, error))
        return true;
    lastError = error;
    return false;
}

const std::vector<uint8_t>& displaySnapshotImage() { return snapshotImage; }

std::string displayLastError() { return lastError; }

void displaySetLastError(const std::string& error) {
    if (lastError.empty()) lastError = error;
}

// ---- Test support ----------------------------------------------------------------------------

bool displayResetHeadless(const std::string& events, std::string& error, double maxTimeSeconds) {
    BackendOptions options;
    options.headless = true;
    options.maxTimeSeconds = maxTimeSeconds;
    if (!displayConfigure(options, error)) return false;
    keepLastFrame = true;
    return headlessFeedEvents(events, "events", error);
}

bool displayFeedEvents(const std::string& events, std::string& error) {
    error.clear();
    if (active != &headlessBackend) {
        error = "events can only be fed to the headless display";
        return false;
    }
    return headlessFeedEvents(events, "events", error);
}

int displayFrameCount() { return frameCount; }

const std::vector<uint8_t>& displayLastFrame() { return lastFrame; }

void displaySetRecorder(const DisplayRecorder* output) {
    recorder = output;
    if (!screen.empty()) widenChanged(wholeScreen());  // a new recorder compares everything first
}

void displaySetFrameHook(DisplayFrameHook hook, void* user) {
    frameHook = hook;
    frameHookUser = user;
}
