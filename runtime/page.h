// page.h - the drawing page, the window, the logo splash and the control bar (screen.cpp).
//
// The interpreter never draws straight onto the screen: every object goes onto the page, an
// off-screen image of the view size (16-bit 5-6-5, the screen's format), which is copied to the
// screen at the view origin whenever a step is to be seen. The bottom 20 rows of the screen
// belong to the control bar with its three 128-pixel buttons "Stop"/"Resume", "Replay", "Exit".
//
// Ownership: the Page belongs to the run (SCREEN and WINDOW replace its image, whichever
// procedure invocation runs them); each invocation owns its own ImageCopy copies (entry image,
// snapshot) and frees them when it ends. The window, once open, stays open after the run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drawing/canvas.h"
#include "drawing/figure.h"
#include "drawing/image_copy.h"
#include "platform/input_event.h"

// Control-bar actions derived from an event word.
enum BarAction : int32_t {
    kBarNone = 0,
    kBarStopResume = 1,
    kBarReplay = 2,
    kBarExit = 3,
};

constexpr int kDefaultScreenWidth = 640;
constexpr int kDefaultScreenHeight = 480;
constexpr int kBarHeight = 20;        // rows of the control bar at the bottom of the screen
constexpr int kBarButtonWidth = 128;  // three buttons side by side from x = 0 to 383
constexpr int kBarWidth = 3 * kBarButtonWidth;
constexpr int kLogoMillis = 2000;     // the splash and the closing logo stay up this long

// An image shown where the page is shown: at the view origin (settings.viewX(), viewY()).
Canvas viewCanvas(uint8_t* image);

// The run's page and the screen state the interpreter keeps beside it.
struct Page {
    uint8_t* image = nullptr;  // the drawing target; nullptr until the window opens
    int32_t screenDepth = 0;   // bits per pixel of the open window, 0 while none is open

    Page() = default;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page();

    bool windowOpen() const { return screenDepth != 0; }
    // The page as a canvas: its image at the view origin, with its figure.
    Canvas canvas() const { return viewCanvas(image); }
    // Makes `image` (owned from now on) the drawing target, freeing the old one.
    void replace(uint8_t* newImage);
};

// Byte size of a copy of a page of this size at 2 bytes per pixel, header included.
size_t pageCopyBytes(int width, int height);

// Copies the page opaquely to the screen at the view origin (showPage).
void showPage(const Page& page);

// Opens (or resizes) the window to width x height at 16 bits, sets the view size from it and
// creates the page of the view size filled with `paper`. Returns false when the display refused
// the size; the page is then left as it was.
bool openScreen(Page& page, int width, int height, uint32_t paper);

// Gives the window the application icon, when one was loaded.
void setWindowIcon();

// The logo splash: the logo copied opaquely onto the screen, centred on a screen of this size;
// then a wait of 2000 ms that a key press ends early; then every waiting key is dropped.
void showLogo(int screenWidth, int screenHeight);

// Draws the control bar straight onto the screen: "Resume" on the first button when `stopped`.
// Nothing happens while no window is open.
void drawControlBar(bool stopped);

// The bar action an event stands for: Enter Stop/Resume, r / R / Page Up Replay, Esc Exit, a
// click below the bar's top border (on a screen `screenHeight` high; 0 when no window is open)
// on one of the three buttons that button's action. Everything else is kBarNone.
int32_t barActionOf(const InputEvent& event, int screenHeight);
// barActionOf on the open window; after a click that is an action, waits until every mouse
// button is released, so that a held button gives one action.
int32_t takeBarAction(const InputEvent& event);
