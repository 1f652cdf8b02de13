// backend.h - what a display backend provides (internal to platform/).
//
// A backend shows the framebuffer and brings input and time; the framebuffer itself, the
// dirty flag and the quit state belong to display.cpp. A backend is a plain table of function
// pointers, one instance per kind (SDL2 window, headless run, web page), chosen by
// displayConfigure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/display.h"

struct Backend {
    const char* name;
    // Starts the backend with the options (the SDL window: initialises SDL video and checks
    // that a real display answered). False with a message in `error` when it cannot.
    bool (*start)(const BackendOptions& options, std::string& error);
    // Releases everything the backend holds (windows, SDL).
    void (*stop)();
    // Creates the window of the given size, or resizes the open one.
    bool (*open)(int width, int height);
    // Shows the framebuffer (5-6-5 rows of `width` pixels, no header).
    void (*present)(const uint16_t* pixels, int width, int height);
    void (*setTitle)(const std::string& title);
    void (*setIcon)(const uint32_t* pixels, int width, int height);  // 0x00RRGGBB, 0xFF00FF clear
    int (*readKey)(uint8_t key[2]);
    void (*readMouse)(int& x, int& y, int& wheel, int& buttons);
    void (*flushKeys)();
    double (*timer)();
    void (*sleep)(int milliseconds);
    // Passes on text the lesson writes for the user (the page reads it to a screen reader);
    // nullptr for backends that have no use for it.
    void (*announce)(const std::string& text);
};

extern const Backend headlessBackend;
#ifdef __EMSCRIPTEN__
extern const Backend browserBackend;  // the window of the WebAssembly build
#endif
// The SDL2 window lives in a module of its own (plexida-sdl.so, built from sdl_window.cpp and
// window_module.cpp) that is loaded when a window is first wanted, so that runs without a
// window never map SDL2 or the display and sound libraries behind it. It defines sdlBackend.
extern const Backend sdlBackend;

// What the window module may call back in the program: display.cpp's hooks below (the module
// holds no copy of display.cpp). A module reaches them only through this table.
struct WindowHost {
    void (*requestQuit)();
    bool (*quitRequested)();
    void (*presentIfDirty)();
    const BackendOptions& (*options)();
    void (*setLastError)(const std::string& error);
    void (*markDirty)();
};

// The module's one exported function: its backend, or nullptr when it was built for another
// version of these structures (a stale module left from an earlier install).
constexpr int kWindowModuleVersion = 1;  // raise it with every change of Backend or WindowHost
constexpr const char* kWindowModuleEntry = "plexidaWindowModule";
using WindowModuleEntry = const Backend* (*)(int version, size_t backendSize, size_t optionsSize,
                                             size_t hostSize, const WindowHost* host);

// Loads the window module on first use and returns its backend, or nullptr with the reason in
// `error` ("a window needs SDL2 ..."). The outcome is kept: later calls give the same answer.
// The module is looked for as module_loader.h says, PLEXIDA_WINDOW_MODULE naming it outright.
const Backend* loadWindowBackend(std::string& error);

// Hooks of display.cpp that the backends call.
void displayRequestQuit();               // the window was closed or the time limit passed
void displayPresentIfDirty();            // shows the framebuffer when it changed since last shown
const BackendOptions& displayOptions();  // the options in force
void displaySetLastError(const std::string& error);  // keeps the first failure for the caller

// Counts the headless time limit afresh from the virtual time now. Returns true unless the run
// was ended by a close event (then the quit state stays).
bool headlessRestartLimit();

// Adds timed events (input-file format) to the headless run; `source` names them in errors.
bool headlessFeedEvents(const std::string& text, const std::string& source, std::string& error);

// Writes 5-6-5 pixels as an 8-bit RGB PNG (bit replication, so 0xF800 is pure red).
bool writePng565(const std::string& path, const uint16_t* pixels, int width, int height,
                 std::string& error);
