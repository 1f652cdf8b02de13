// sdl_window.cpp - the display in a real window (SDL2).
//
// The window opens at the framebuffer's size times a whole scale factor (the largest that fits
// the desktop, or --scale capped to it), centred on the desktop; it can be resized or made
// fullscreen. The picture always stands at the largest whole factor that fits the window,
// centred on black. Each present converts the 5-6-5 pixels ourselves through a 64K-entry table
// into the window surface's 32-bit format, replicating every pixel scale x scale times, then
// updates the window: no SDL colour conversion (it rounds some channels off by one) and no
// scaled blit (slow). Mouse positions are mapped back (offset, then divided by the scale), so
// callers see framebuffer pixels; a press on the black border is no click.
//
// Keys: printable characters arrive as text input (converted to Windows-1252 bytes); Enter,
// Esc, Tab, Backspace, Ctrl+letter and the extended keys (255, PC set-1 scan code) come from
// key-down events. Presses are latched so a click between two reads is not lost. Closing the
// window sets the quit state and hides the window.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/input_event.h"

namespace {

constexpr size_t kMaxPendingKeys = 64;
constexpr int kSleepSliceMs = 10;  // a long sleep still handles window events this often
constexpr int kMaxScale = 16;

struct WindowState {
    SDL_Window* window = nullptr;
    int width = 0, height = 0, scale = 1;
    std::vector<uint32_t> table;   // 5-6-5 pixel -> surface pixel
    uint32_t tableFormat = 0;      // the surface format the table was built for
    std::vector<uint32_t> row;     // one converted, scaled row
    SDL_Surface* staging = nullptr;  // for surfaces that are not 4 bytes per pixel
    std::deque<std::pair<int, std::array<uint8_t, 2>>> keys;
    int mouseX = -1, mouseY = -1, buttons = 0, wheel = 0;
    int latched = 0, latchX = 0, latchY = 0;
    bool sleptSinceKeyRead = true;    // a sleep came after the last key read
    bool sleptSinceMouseRead = true;  // a sleep came after the last mouse read
    int requestedScale = 0;
    bool fullscreen = false;
    bool scaleWarned = false;
    int offsetX = 0, offsetY = 0;  // the picture's top-left corner in the window
    std::string title;
    bool started = false;
};

WindowState win;
const auto clockStart = std::chrono::steady_clock::now();

// Drivers SDL falls back to when no display answers; they show nothing.
bool isInvisibleDriver(const char* name) {
    if (!name) return true;
    for (const char* invisible : {"dummy", "offscreen", "evdev"})
        if (SDL_strcasecmp(name, invisible) == 0) return true;
    return false;
}

// Windows-1252 codes 0x80-0x9F and the characters they stand for.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// The Windows-1252 byte of a code point, or 0 when it has none.
uint8_t toCp1252(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return uint8_t(cp);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == cp) return uint8_t(0x80 + i);
    return 0;
}

// Decodes one UTF-8 sequence at text[i]; returns the code point (0xFFFD if malformed).
uint32_t nextCodePoint(const std::string& text, size_t& i) {
    auto b = uint8_t(text[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0 || b > 0xF4) return 0xFFFD;
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = cp << 6 | (uint8_t(text[i++]) & 0x3F);
    }
    return cp;
}

bool isValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();)
        if (nextCodePoint(text, i) == 0xFFFD) return false;
    return true;
}

// Titles are shown as UTF-8; a title that is not valid UTF-8 is read as Windows-1252.
std::string titleAsUtf8(const std::string& title) {
    if (isValidUtf8(title)) return title;
    std::string out;
    for (char ch : title) {
        auto b = uint8_t(ch);
        uint32_t cp = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b;
        if (cp == 0) cp = '?';
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | cp >> 6);
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xE0 | cp >> 12);
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

void pushKey(uint8_t first, uint8_t second = 0) {
    if (win.keys.size() >= kMaxPendingKeys) return;
    win.keys.push_back({second ? 2 : 1, {first, second}});
}

// The PC set-1 scan code of an extended key, or 0.
uint8_t extendedScanCode(SDL_Scancode sc, bool numLock) {
    switch (sc) {
        case SDL_SCANCODE_HOME: return kScanHome;
        case SDL_SCANCODE_UP: return kScanUp;
        case SDL_SCANCODE_PAGEUP: return kScanPageUp;
        case SDL_SCANCODE_LEFT: return kScanLeft;
        case SDL_SCANCODE_RIGHT: return kScanRight;
        case SDL_SCANCODE_END: return kScanEnd;
        case SDL_SCANCODE_DOWN: return kScanDown;
        case SDL_SCANCODE_PAGEDOWN: return kScanPageDown;
        case SDL_SCANCODE_INSERT: return kScanInsert;
        case SDL_SCANCODE_DELETE: return kScanDelete;
        case SDL_SCANCODE_F11: return kScanF11;
        case SDL_SCANCODE_F12: return kScanF12;
        default: break;
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return uint8_t(kScanF1 + (sc - SDL_SCANCODE_F1));
    if (numLock) return 0;  // the keypad types digits (as text input)
    switch (sc) {
        case SDL_SCANCODE_KP_7: return kScanHome;
        case SDL_SCANCODE_KP_8: return kScanUp;
        case SDL_SCANCODE_KP_9: return kScanPageUp;
        case SDL_SCANCODE_KP_4: return kScanLeft;
        case SDL_SCANCODE_KP_6: return kScanRight;
        case SDL_SCANCODE_KP_1: return kScanEnd;
        case SDL_SCANCODE_KP_2: return kScanDown;
        case SDL_SCANCODE_KP_3: return kScanPageDown;
        case SDL_SCANCODE_KP_0: return kScanInsert;
        case SDL_SCANCODE_KP_PERIOD: return kScanDelete;
        default: return 0;
    }
}

// Keys that bring no text input: control keys, Ctrl+letter and the extended keys.
void onKeyDown(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: pushKey(kKeyEnter); return;
        case SDLK_ESCAPE: pushKey(kKeyEsc); return;
        case SDLK_TAB: pushKey(kKeyTab); return;
        case SDLK_BACKSPACE: pushKey(kKeyBackspace); return;
        default: break;
    }
    bool ctrl = key.mod & KMOD_CTRL, alt = key.mod & (KMOD_ALT | KMOD_GUI);
    if (ctrl && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        pushKey(uint8_t(key.sym - SDLK_a + 1));
        return;
    }
    if (uint8_t code = extendedScanCode(key.scancode, key.mod & KMOD_NUM)) pushKey(kKeyExtended, code);
}

void onText(const char* text) {
    std::string s(text);
    for (size_t i = 0; i < s.size();)
        if (uint8_t b = toCp1252(nextCodePoint(s, i))) pushKey(b);
}

int buttonBit(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;  // SDL numbers middle 2 and right 3
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

// The picture's factor and place for the window's present size: the largest whole factor that
// fits (at least 1), centred.
void layoutPicture() {
    if (!win.window || win.width < 1 || win.height < 1) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(win.window, &ww, &wh);
    win.scale = std::clamp(std::min(ww / win.width, wh / win.height), 1, kMaxScale);
    win.offsetX = std::max(0, (ww - win.width * win.scale) / 2);
    win.offsetY = std::max(0, (wh - win.height * win.scale) / 2);
}

// Window pixels to framebuffer pixels, clamped to the framebuffer; false when the point lies
// outside the picture.
bool toFramebuffer(int wx, int wy, int& x, int& y) {
    int px = wx - win.offsetX, py = wy - win.offsetY;
    bool inside = px >= 0 && py >= 0 && px < win.width * win.scale && py < win.height * win.scale;
    x = std::clamp(px / win.scale, 0, std::max(win.width - 1, 0));
    y = std::clamp(py / win.scale, 0, std::max(win.height - 1, 0));
    return inside;
}

void onQuit() {
    displayRequestQuit();
    if (win.window) SDL_HideWindow(win.window);
}

void pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: onQuit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) onQuit();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    layoutPicture();
                    displayMarkDirty();  // the next present draws the picture at its new size
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED && win.window)
                    SDL_UpdateWindowSurface(win.window);
                break;
            case SDL_TEXTINPUT: onText(e.text.text); break;
            case SDL_KEYDOWN: onKeyDown(e.key.keysym); break;
            case SDL_MOUSEMOTION: toFramebuffer(e.motion.x, e.motion.y, win.mouseX, win.mouseY); break;
            case SDL_MOUSEBUTTONDOWN: {
                int bit = buttonBit(e.button.button);
                if (!toFramebuffer(e.button.x, e.button.y, win.mouseX, win.mouseY)) break;
                if (bit && !win.latched) {
                    win.latchX = win.mouseX;
                    win.latchY = win.mouseY;
                }
                win.buttons |= bit;
                win.latched |= bit;
                break;
            }
            case SDL_MOUSEBUTTONUP:
                toFramebuffer(e.button.x, e.button.y, win.mouseX, win.mouseY);
                win.buttons &= ~buttonBit(e.button.button);
                break;
            case SDL_MOUSEWHEEL:
                win.wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                break;
            default: break;
        }
    }
}

// The scale for a window of the given size: the largest whole factor that fits the desktop's
// usable area (leaving room for the title bar), at least 1. A --scale that does not fit is
// brought down to that, with a warning.
int chooseScale(int width, int height) {
    SDL_Rect usable;
    int fit = kMaxScale;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        fit = std::clamp(std::min(usable.w / width, (usable.h - 48) / height), 1, kMaxScale);
    if (win.requestedScale <= 0) return fit;
    int scale = std::min(win.requestedScale, kMaxScale);
    if (scale <= fit) return scale;
    if (!win.scaleWarned) {
        std::fprintf(stderr,
                     "plexida: --scale %d does not fit the desktop (%d x %d) for a %d x %d "
                     "screen; the window is shown at scale %d\n",
                     win.requestedScale, usable.w, usable.h, width, height, fit);
        win.scaleWarned = true;
    }
    return fit;
}

void buildTable(const SDL_PixelFormat* format) {
    win.table.resize(65536);
    for (uint32_t p = 0; p < 65536; ++p) {
        uint32_t c = expand565(uint16_t(p));
        win.table[p] = SDL_MapRGB(format, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
    }
    win.tableFormat = format->format;
}

// Converts the framebuffer into a 32-bit surface, each pixel scale x scale times, at the
// picture's place; the rest of the surface is black.
void convertInto(SDL_Surface* surface, const uint16_t* pixels, int width, int height) {
    if (win.tableFormat != surface->format->format || win.table.empty()) buildTable(surface->format);
    int s = win.scale, ox = win.offsetX, oy = win.offsetY;
    int outWidth = std::max(0, std::min(width * s, surface->w - ox));
    int outHeight = std::max(0, std::min(height * s, surface->h - oy));
    uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    SDL_Rect borders[4] = {{0, 0, surface->w, oy},
                           {0, oy + outHeight, surface->w, surface->h - oy - outHeight},
                           {0, oy, ox, outHeight},
                           {ox + outWidth, oy, surface->w - ox - outWidth, outHeight}};
    for (const SDL_Rect& r : borders)
        if (r.w > 0 && r.h > 0) SDL_FillRect(surface, &r, black);
    win.row.resize(size_t(width) * s);
    auto* base = static_cast<uint8_t*>(surface->pixels) + size_t(ox) * 4;
    const uint32_t* table = win.table.data();
    for (int y = 0; y < height && y * s < outHeight; ++y) {
        const uint16_t* source = pixels + size_t(y) * width;
        uint32_t* out = win.row.data();
        if (s == 1) {
            for (int x = 0; x < width; ++x) out[x] = table[source[x]];
        } else {
            for (int x = 0; x < width; ++x) {
                uint32_t c = table[source[x]];
                for (int k = 0; k < s; ++k) *out++ = c;
            }
        }
        for (int k = 0; k < s && y * s + k < outHeight; ++k)
            std::memcpy(base + size_t(oy + y * s + k) * surface->pitch, win.row.data(), size_t(outWidth) * 4);
    }
}

// ---- The backend's operations ----------------------------------------------------------------

bool start(const BackendOptions& options, std::string& error) {
#if defined(__unix__) && !defined(__APPLE__)
    // No X or Wayland display named and no driver asked for: do not even probe.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display";
        return false;
    }
#endif
    // Titles with non-ASCII characters reach the window manager only with a character locale.
    std::setlocale(LC_CTYPE, "");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C in the console still ends the program
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    if (isInvisibleDriver(SDL_GetCurrentVideoDriver()) || SDL_GetNumVideoDisplays() < 1) {
        error = "no display";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // On X11 the native framebuffer (shared-memory images) is the fast path everywhere; SDL
    // would otherwise draw the window surface through OpenGL, which is software on servers
    // without a GPU (Xvfb) and several times slower. Other drivers keep SDL's choice.
    if (SDL_strcasecmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    win = WindowState{};
    win.requestedScale = options.scale;
    win.fullscreen = options.fullscreen;
    win.started = true;
    return true;
}

void stop() {
    if (!win.started) return;
    if (win.staging) SDL_FreeSurface(win.staging);
    if (win.window) SDL_DestroyWindow(win.window);
    win = WindowState{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

// A new screen size (SCREEN in mid-lesson) gives the window the size of the picture at its
// scale, centred on the desktop again; a fullscreen window keeps its size.
bool open(int width, int height) {
    int scale = win.fullscreen ? 1 : chooseScale(width, height);
    if (win.window) {
        if (!win.fullscreen && (width != win.width || height != win.height)) {
            SDL_SetWindowSize(win.window, width * scale, height * scale);
            SDL_SetWindowPosition(win.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    } else {
        Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
        SDL_Rect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), width * scale, height * scale};
        // Fullscreen: the window covers the whole desktop from the start, also where no window
        // manager answers the fullscreen request.
        if (win.fullscreen && SDL_GetDisplayBounds(0, &place) == 0) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        win.window = SDL_CreateWindow(titleAsUtf8(win.title).c_str(), place.x, place.y, place.w,
                                      place.h, flags);
        if (!win.window) return false;
        SDL_SetWindowMinimumSize(win.window, std::min(width, 160), std::min(height, 120));
        SDL_StartTextInput();
    }
    win.width = width;
    win.height = height;
    layoutPicture();
    pumpEvents();
    return true;
}

void present(const uint16_t* pixels, int width, int height) {
    if (!win.window) return;
    pumpEvents();
    SDL_Surface* surface = SDL_GetWindowSurface(win.window);
    if (!surface) return;
    if (surface->format->BytesPerPixel == 4) {
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        convertInto(surface, pixels, width, height);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
        // A 15-, 16- or 24-bit desktop: convert to 32 bits, then let SDL pack the pixels.
        if (!win.staging || win.staging->w != surface->w || win.staging->h != surface->h) {
            if (win.staging) SDL_FreeSurface(win.staging);
            win.staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                         SDL_PIXELFORMAT_XRGB8888);
            if (!win.staging) return;
        }
        convertInto(win.staging, pixels, width, height);
        SDL_BlitSurface(win.staging, nullptr, surface, nullptr);
    }
    SDL_UpdateWindowSurface(win.window);
}

void setTitle(const std::string& title) {
    win.title = title;
    if (win.window) SDL_SetWindowTitle(win.window, titleAsUtf8(title).c_str());
}

void setIcon(const uint32_t* pixels, int width, int height) {
    if (!win.window) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < width; ++x) {
            uint32_t c = pixels[size_t(y) * width + x] & 0xFFFFFF;
            row[x] = c == 0xFF00FF ? 0 : 0xFF000000 | c;  // the mask colour is see-through
        }
    }
    SDL_SetWindowIcon(win.window, icon);
    SDL_FreeSurface(icon);
}

// Two reads of the same kind with no sleep in between are a polling loop: give the core a rest.
// (A wait's poll reads the keyboard and the mouse once each after its sleep and never rests.)
void restBetweenReads(bool& sleptSinceRead) {
    if (!sleptSinceRead) SDL_Delay(1);
    sleptSinceRead = false;
}

int readKey(uint8_t key[2]) {
    restBetweenReads(win.sleptSinceKeyRead);
    pumpEvents();
    if (win.keys.empty()) return 0;
    auto [length, bytes] = win.keys.front();
    win.keys.pop_front();
    key[0] = bytes[0];
    key[1] = bytes[1];
    return length;
}

void readMouse(int& x, int& y, int& wheel, int& buttons) {
    restBetweenReads(win.sleptSinceMouseRead);
    pumpEvents();
    bool inside = win.window && SDL_GetMouseFocus() == win.window;
    if (!inside && !win.buttons && !win.latched) {
        x = y = wheel = buttons = -1;
        return;
    }
    x = win.latched ? win.latchX : win.mouseX;
    y = win.latched ? win.latchY : win.mouseY;
    if (x < 0 || y < 0) {  // inside, but no motion seen yet
        int wx = 0, wy = 0;
        SDL_GetMouseState(&wx, &wy);
        toFramebuffer(wx, wy, x, y);
    }
    wheel = win.wheel;
    buttons = win.buttons | win.latched;
    win.wheel = 0;
    win.latched = 0;
}

void flushKeys() {
    pumpEvents();
    win.keys.clear();
}

double timer() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - clockStart).count();
}

// Sleeps in short slices so the window keeps answering; a close ends the sleep early.
void sleep(int milliseconds) {
    win.sleptSinceKeyRead = win.sleptSinceMouseRead = true;
    double deadline = timer() + milliseconds / 1000.0;
    for (;;) {
        double left = deadline - timer();
        if (left <= 0) break;
        SDL_Delay(uint32_t(std::clamp(int(left * 1000.0 + 0.999), 1, kSleepSliceMs)));
        pumpEvents();
        if (displayQuitRequested()) break;
    }
}

}  // namespace

const Backend sdlBackend = {
    "sdl", start, stop, open, present, setTitle, setIcon,
    readKey, readMouse, flushKeys, timer, sleep, nullptr,
};
