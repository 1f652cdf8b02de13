// present.cpp - presenting the page on the screen, the logo splash, and backing the page up
// while an animation runs.
//
// The page is an image buffer in the screen's format (or the screen itself, nullptr). A backup
// is an ImageCopy of the whole image, header included, so restoring it is a plain copy whatever
// the pixel format.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "animation/animate.h"
#include "drawing/raster.h"
#include "platform/display.h"

namespace {

int32_t liveBackups = 0;
AnimationTraceHook traceHook = nullptr;
void* traceUser = nullptr;

// The logo splash on the screen: its box (clipped to the screen), the logo (which lives as
// long as the program: it is one of its resources) and where the box starts in it, and the
// screen's pixels the logo covered, row by row, 2 bytes a pixel (the screen's format). Pixels
// under it of one colour (a fresh screen) are kept as that colour alone.
struct Splash {
    bool up = false;
    int x = 0, y = 0, width = 0, height = 0;
    const uint8_t* logo = nullptr;
    int logoX = 0, logoY = 0;
    bool plainUnder = false;
    uint16_t underColour = 0;
    std::vector<uint16_t> under;
};
Splash splash;

uint16_t* screenPixel(uint8_t* screen, int x, int y) {
    return reinterpret_cast<uint16_t*>(screen + kImageHeaderBytes) + size_t(y) * imageWidth(screen) + x;
}

// Puts back what the splash covered outside the page's box, where the logo still shows.
void clearSplash(const uint8_t* page, int32_t pageX, int32_t pageY) {
    if (!splash.up) return;
    splash.up = false;
    uint8_t* screen = displayScreen();
    if (screen == nullptr || imageBytesPerPixel(screen) != 2) return;
    displayMarkChanged(ScreenRect{splash.x, splash.y, splash.width, splash.height});
    int sw = imageWidth(screen), sh = imageHeight(screen);
    int64_t px2 = page ? int64_t(pageX) + imageWidth(page) : pageX;
    int64_t py2 = page ? int64_t(pageY) + imageHeight(page) : pageY;
    const int columns = int(std::min<int64_t>(splash.width, int64_t(sw) - splash.x));
    // The splash's columns the page covers (in its rows), as [skipFrom, skipTo).
    const int skipFrom = int(std::clamp<int64_t>(int64_t(pageX) - splash.x, 0, columns));
    const int skipTo = int(std::clamp<int64_t>(px2 - splash.x, skipFrom, columns));
    for (int row = 0; row < splash.height; ++row) {
        int y = splash.y + row;
        if (y >= sh) break;
        bool pageRow = y >= pageY && y < py2;
        uint16_t* pixels = screenPixel(screen, splash.x, y);
        const uint8_t* logoRow = imageRow(splash.logo, splash.logoY + row) + size_t(splash.logoX) * 2;
        const uint16_t* under = splash.plainUnder ? nullptr : &splash.under[size_t(row) * splash.width];
        for (int col = 0; col < columns; ++col) {
            if (pageRow && col >= skipFrom && col < skipTo) {
                col = skipTo - 1;
                continue;
            }
            uint16_t logo;
            std::memcpy(&logo, logoRow + size_t(col) * 2, 2);
            if (pixels[col] == logo) pixels[col] = under ? under[col] : splash.underColour;
        }
    }
}

}  // namespace

void presentPage(const uint8_t* page, int32_t pageX, int32_t pageY) {
    // The page in the screen's format goes over only where it differs, so that the display
    // (and a recording) learns how little changed; a page drawn on the screen itself, or of
    // another format, leaves the whole screen to be looked at.
    bool exact = page != nullptr && displayPutImage(page, pageX, pageY);
    if (page != nullptr && !exact) blit(nullptr, pageX, pageY, page, BlitMode::Copy);
    clearSplash(page, pageX, pageY);
    if (!exact) displayMarkDirty();
}

void showSplash(const uint8_t* logo, int32_t x, int32_t y) {
    uint8_t* screen = displayScreen();
    splash.up = false;
    if (logo == nullptr || screen == nullptr) return;
    if (imageBytesPerPixel(screen) != 2 || imageBytesPerPixel(logo) != 2) {
        blit(nullptr, x, y, logo, BlitMode::Copy);
        displayMarkDirty();
        return;
    }
    // The part of the logo's box on the screen.
    int x1 = std::max(x, 0), y1 = std::max(y, 0);
    int x2 = int(std::min<int64_t>(int64_t(x) + imageWidth(logo), imageWidth(screen)));
    int y2 = int(std::min<int64_t>(int64_t(y) + imageHeight(logo), imageHeight(screen)));
    if (x2 > x1 && y2 > y1) {
        splash.x = x1;
        splash.y = y1;
        splash.width = x2 - x1;
        splash.height = y2 - y1;
        // The logo is copied as it is: in its box the screen then shows the logo's own pixels.
        splash.logo = logo;
        splash.logoX = x1 - x;
        splash.logoY = y1 - y;
        splash.underColour = *screenPixel(screen, x1, y1);
        splash.plainUnder = true;
        for (int row = 0; row < splash.height && splash.plainUnder; ++row) {
            const uint16_t* pixels = screenPixel(screen, x1, y1 + row);
            splash.plainUnder = std::all_of(pixels, pixels + splash.width,
                                            [](uint16_t p) { return p == splash.underColour; });
        }
        splash.under.clear();
        if (!splash.plainUnder) {
            splash.under.resize(size_t(splash.width) * splash.height);
            for (int row = 0; row < splash.height; ++row)
                std::memcpy(&splash.under[size_t(row) * splash.width], screenPixel(screen, x1, y1 + row),
                            size_t(splash.width) * 2);
        }
        splash.up = true;
    }
    blit(nullptr, x, y, logo, BlitMode::Copy);
    displayMarkDirty();
}

PageBackup::PageBackup(uint8_t* image) : image_(image ? image : displayScreen()) {
    // Out of memory: the animation runs without restoring.
    if (copy_.take(image_)) ++liveBackups;
}

PageBackup::~PageBackup() {
    if (copy_.valid()) --liveBackups;
}

void PageBackup::restore() const {
    copy_.restore(image_);
    if (image_ != nullptr && image_ == displayScreen()) displayMarkDirty();
}

int32_t liveBackupCount() { return liveBackups; }

void setAnimationTraceHook(AnimationTraceHook hook, void* user) {
    traceHook = hook;
    traceUser = user;
}

void traceAnimation(const char* what) {
    if (traceHook) traceHook(what, traceUser);
}
