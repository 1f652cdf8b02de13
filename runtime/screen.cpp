// screen.cpp - the page, opening the window, the logo splash and the control bar.
//
// Screen coordinates: pixels, x right, y down; the page lies at the view origin, which nothing
// changes from (0, 0), so page and window coordinates coincide. The bar covers the screen rows
// H - 20 to H - 1; its buttons start at x = 0, 128 and 256.
#include "runtime/page.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "animation/animate.h"
#include "animation/input.h"
#include "drawing/fonts.h"
#include "drawing/raster.h"
#include "base/settings.h"
#include "drawing/text.h"
#include "platform/display.h"

namespace {

constexpr uint32_t kBevel = 0x303030;  // added to / taken from menuColour for the raised border
constexpr int kCaptionX[3] = {40, 168, 296};
constexpr int kCaptionDrop = 17;       // caption tops at H - 17

void fillScreenBox(int x1, int y1, int x2, int y2, uint32_t colour) {
    drawLine(nullptr, x1, y1, x2, y2, colour, LineKind::FilledBox);
}

void screenSegment(int x1, int y1, int x2, int y2, uint32_t colour) {
    drawLine(nullptr, x1, y1, x2, y2, colour, LineKind::Segment);
}

// Waits until no mouse button is held (or the window is closed).
void awaitButtonRelease() {
    for (;;) {
        int x = 0, y = 0, wheel = 0, buttons = 0;
        displayReadMouse(x, y, wheel, buttons);
        if (buttons < 1 || displayQuitRequested()) return;
    }
}

}  // namespace

// ---- Page ---------------------------------------------------------------------------------

Page::~Page() {
    figureForget(image);
    destroyImage(image);
}

void Page::replace(uint8_t* newImage) {
    figureForget(image);
    destroyImage(image);
    image = newImage;
}

// ---- Page copies ----------------------------------------------------------------------------

size_t pageCopyBytes(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    return size_t(kImageHeaderBytes) + size_t(width) * size_t(height) * 2;
}

// ---- The view and the window ------------------------------------------------------------------

Canvas viewCanvas(uint8_t* image) { return Canvas{image, settings.viewX(), settings.viewY()}; }

void showPage(const Page& page) {
    if (!page.windowOpen()) return;
    presentPage(page.canvas());
}

bool openScreen(Page& page, int width, int height, uint32_t paper) {
    if (!displayOpen(width, height)) return false;
    int w = 0, h = 0, bits = 0;
    displayInfo(w, h, bits);
    page.screenDepth = 16;
    int viewW = w - settings.viewX();
    int viewH = h - settings.viewY() - kBarHeight;
    settings.setViewSize(viewW, viewH);
    page.replace(createFilledImage(viewW, viewH, 2, paper));
    figureStart(page.image, paper);
    return true;
}

void setWindowIcon() {
    auto icon = static_cast<const uint8_t*>(settings.iconHandle);
    if (icon != nullptr && imageBytesPerPixel(icon) == 4) displaySetIcon(icon);
}

void showLogo(int screenWidth, int screenHeight) {
    const uint8_t* logo = settings.logoImage;
    if (logo != nullptr && displayIsOpen()) {
        // Halving by an arithmetic shift: rounds towards minus infinity.
        int x = (screenWidth - imageWidth(logo)) >> 1;
        int y = (screenHeight - imageHeight(logo)) >> 1;
        showSplash(logo, x, y);
    }
    double deadline = displayTimer() + kLogoMillis / 1000.0;
    while (!displayQuitRequested() && displayTimer() <= deadline) {
        displaySleep(20);
        uint8_t key[2] = {0, 0};
        if (displayReadKey(key) > 0) break;
    }
    displayFlushKeys();
}

// ---- The control bar ----------------------------------------------------------------------------

void drawControlBar(bool stopped) {
    if (!displayIsOpen()) return;
    int w = 0, h = 0, bits = 0;
    displayInfo(w, h, bits);
    int top = h - kBarHeight;
    int rightEdge = settings.viewX() + settings.viewWidth();
    if (rightEdge >= kBarWidth + 1) fillScreenBox(kBarWidth, top, rightEdge - 1, h - 1, settings.paperColour);
    fillScreenBox(0, top, kBarWidth - 1, h - 1, settings.menuColour);
    uint32_t light = settings.menuColour + kBevel;
    uint32_t dark = settings.menuColour - kBevel;
    for (int x = 0; x < kBarWidth; x += kBarButtonWidth) {
        screenSegment(x, top, x + kBarButtonWidth - 1, top, light);
        screenSegment(x, top + 1, x, h - 1, light);
        screenSegment(x + kBarButtonWidth - 1, top + 1, x + kBarButtonWidth - 1, h - 1, dark);
        screenSegment(x + 1, h - 1, x + kBarButtonWidth - 1, h - 1, dark);
    }
    const Font& font = builtinFont(false, 16);
    const char* captions[3] = {stopped ? "Resume" : "Stop", "Replay", "Exit"};
    for (int i = 0; i < 3; ++i) {
        printText(nullptr, captions[i], font, kCaptionX[i], h - kCaptionDrop, settings.menuTextColour,
                  kMaskColour);
    }
    // Boxes, segments and captions each marked their own part of the screen as changed.
}

int32_t barActionOf(const InputEvent& event, int screenHeight) {
    if (event.isKey(kKeyEnter)) return kBarStopResume;
    if (event.isKey('r') || event.isKey('R') || event.isExtended(kScanPageUp)) return kBarReplay;
    if (event.isKey(kKeyEsc)) return kBarExit;
    if (!event.isClick() || event.buttons < 1 || screenHeight <= 0) return kBarNone;
    if (event.y <= screenHeight - kBarHeight || event.x < 0 || event.x >= kBarWidth) return kBarNone;
    return event.x / kBarButtonWidth + 1;
}

int32_t takeBarAction(const InputEvent& event) {
    int w = 0, h = 0, bits = 0;
    if (displayIsOpen()) displayInfo(w, h, bits);
    int32_t action = barActionOf(event, h);
    if (action != kBarNone && event.isClick()) awaitButtonRelease();
    return action;
}
