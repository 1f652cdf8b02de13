// browser.cpp - the display in a web page (built with emscripten only).
//
// The framebuffer is converted through the same 5-6-5 -> 8-8-8 table as the window (bit
// replication, expand565) into RGBA words and put on the page's <canvas>, so the page shows
// exactly the pixels of the window and of the headless snapshots. The page scales the canvas
// with crisp pixels; positions come back in framebuffer pixels.
//
// The program has one thread and a web page must get the thread back to paint and to deliver
// input, so every wait is a real pause of the WebAssembly code (emscripten_sleep, Asyncify):
// the interpreter's stack is saved, the browser runs its event loop, and the code resumes
// where it stopped. A frame is painted only when the code pauses, which is when the window
// would have shown it too (at sleeps and input reads). Two reads of the same kind without a
// sleep in between pause for a moment as well, so a polling loop lets the events in; a
// computation that never waits pauses through displayYield.
//
// The clock is the browser's (performance.now), optionally run faster for tests and
// previews: a sleep then pauses for its time divided by the speed, and the timer runs as much
// faster, so the lesson's own pacing is unchanged in its own time.
#ifdef __EMSCRIPTEN__

#include "platform/browser.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "platform/backend.h"

// ---- The page's side -------------------------------------------------------------------------

// clang-format off
EM_JS(void, plxPageOpen, (int width, int height), {
    if (Module.plxPage) Module.plxPage.open(width, height);
});
EM_JS(void, plxPagePaint, (const uint32_t* rgba, int width, int height), {
    if (Module.plxPage) Module.plxPage.paint(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, plxPageTitle, (const char* bytes, int length), {
    if (Module.plxPage) Module.plxPage.title(HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, plxPageAnnounce, (const char* bytes, int length), {
    if (Module.plxPage) Module.plxPage.announce(HEAPU8.slice(bytes, bytes + length));
});
EM_JS(int, plxPageStopAsked, (), {
    return Module.plxPage && Module.plxPage.stopAsked ? 1 : 0;
});
// clang-format on

namespace {

constexpr size_t kMaxPendingKeys = 64;
constexpr double kSleepSliceMs = 50;  // a long sleep still notices a stop this often (real ms)

struct BrowserState {
    int width = 0, height = 0;
    bool framePending = false;
    std::deque<std::pair<int, std::array<uint8_t, 2>>> keys;
    bool inside = false;
    int mouseX = -1, mouseY = -1, buttons = 0, wheel = 0;
    int latched = 0, latchX = 0, latchY = 0;
    bool sleptSinceKeyRead = true;
    bool sleptSinceMouseRead = true;
    double startMs = 0;  // real ms at the start
};

BrowserState state;
double speed = 1;
double pendingSpeed = 1;
std::vector<uint32_t> rgbaTable;  // 5-6-5 pixel -> RGBA bytes as a little-endian word
std::vector<uint32_t> rgba;

const std::vector<uint32_t>& table() {
    if (rgbaTable.empty()) {
        rgbaTable.resize(65536);
        for (uint32_t p = 0; p < 65536; ++p) {
            uint32_t c = expand565(uint16_t(p));  // 0x00RRGGBB
            rgbaTable[p] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
        }
    }
    return rgbaTable;
}

// Converts the current framebuffer; false when there is none.
bool convertScreen() {
    const uint8_t* image = displayScreen();
    int width = 0, height = 0, bits = 0;
    displayInfo(width, height, bits);
    if (!image || width < 1 || height < 1) return false;
    const auto* pixels = reinterpret_cast<const uint16_t*>(image + 4);
    const uint32_t* t = table().data();
    rgba.resize(size_t(width) * height);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = t[pixels[i]];
    state.width = width;
    state.height = height;
    return true;
}

// Paints the last presented frame before the page gets the thread.
void paintPending() {
    if (!state.framePending) return;
    state.framePending = false;
    if (convertScreen()) plxPagePaint(rgba.data(), state.width, state.height);
}

void checkStop() {
    if (plxPageStopAsked()) displayRequestQuit();
}

// Gives the thread to the page for `realMs` milliseconds (0: just one turn of its event loop).
void pause(double realMs) {
    paintPending();
    emscripten_sleep(unsigned(std::max(0.0, realMs)));
    checkStop();
}

void pushKey(uint8_t first, uint8_t second) {
    if (state.keys.size() >= kMaxPendingKeys) return;
    state.keys.push_back({second ? 2 : 1, {first, second}});
}

// ---- The backend's operations ----------------------------------------------------------------

bool start(const BackendOptions&, std::string&) {
    state = BrowserState{};
    speed = pendingSpeed;
    state.startMs = emscripten_get_now();
    return true;
}

void stop() { state = BrowserState{}; }

bool open(int width, int height) {
    state.width = width;
    state.height = height;
    plxPageOpen(width, height);
    return true;
}

void present(const uint16_t*, int, int) { state.framePending = true; }

void setTitle(const std::string& title) { plxPageTitle(title.data(), int(title.size())); }

void setIcon(const uint32_t*, int, int) {}  // the page has its own icon

// Two reads of the same kind without a sleep between them are a polling loop: let the page
// deliver its events (the window rests 1 ms here).
void restBetweenReads(bool& sleptSinceRead) {
    if (!sleptSinceRead) pause(1);
    sleptSinceRead = false;
}

int readKey(uint8_t key[2]) {
    restBetweenReads(state.sleptSinceKeyRead);
    if (state.keys.empty()) return 0;
    auto [length, bytes] = state.keys.front();
    state.keys.pop_front();
    key[0] = bytes[0];
    key[1] = bytes[1];
    return length;
}

void readMouse(int& x, int& y, int& wheel, int& buttons) {
    restBetweenReads(state.sleptSinceMouseRead);
    if (!state.inside && !state.buttons && !state.latched) {
        x = y = wheel = buttons = -1;
        return;
    }
    x = state.latched ? state.latchX : state.mouseX;
    y = state.latched ? state.latchY : state.mouseY;
    wheel = state.wheel;
    buttons = state.buttons | state.latched;
    state.wheel = 0;
    state.latched = 0;
}

void flushKeys() { state.keys.clear(); }

double timer() { return (emscripten_get_now() - state.startMs) * speed / 1000.0; }

// Sleeps in slices so that a stop asked by the page ends the sleep early.
void sleep(int milliseconds) {
    state.sleptSinceKeyRead = state.sleptSinceMouseRead = true;
    double deadline = emscripten_get_now() + milliseconds / speed;
    do {
        double left = deadline - emscripten_get_now();
        pause(std::clamp(left, 0.0, kSleepSliceMs));
    } while (emscripten_get_now() < deadline && !displayQuitRequested());
}

void announce(const std::string& text) { plxPageAnnounce(text.data(), int(text.size())); }

}  // namespace

// ---- Input from the page -----------------------------------------------------------------------

void browserSetSpeed(double value) { pendingSpeed = std::clamp(value, 1.0, 1000.0); }

void browserKey(int first, int second) {
    if (first < 1 || first > 255 || second < 0 || second > 255) return;
    pushKey(uint8_t(first), uint8_t(second));
}

void browserMouseDown(int x, int y, int button) {
    state.inside = true;
    state.mouseX = x;
    state.mouseY = y;
    if (!state.latched) {
        state.latchX = x;
        state.latchY = y;
    }
    state.buttons |= button & 7;
    state.latched |= button & 7;
}

void browserMouseUp(int x, int y, int button) {
    state.mouseX = x;
    state.mouseY = y;
    state.buttons &= ~(button & 7);
}

void browserMouseMove(int x, int y) {
    state.inside = true;
    state.mouseX = x;
    state.mouseY = y;
}

void browserMouseLeave() { state.inside = false; }

void browserWheel(int steps) { state.wheel += steps; }

const uint32_t* browserPixelsRgba(int& width, int& height) {
    if (!convertScreen()) return nullptr;
    width = state.width;
    height = state.height;
    return rgba.data();
}

// The page has no files to write frames or snapshots to; screenshots go through the canvas.
bool writePng565(const std::string& path, const uint16_t*, int, int, std::string& error) {
    error = "cannot write " + path + ": the web page writes no files";
    return false;
}

const Backend browserBackend = {
    "browser", start, stop, open, present, setTitle, setIcon,
    readKey, readMouse, flushKeys, timer, sleep, announce,
};

#endif  // __EMSCRIPTEN__
