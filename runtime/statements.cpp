// statements.cpp - the display and settings statements: CLS, SCREEN, WINDOW, TEXTWINDOW, TEXT,
// TITLE, SPEED, FRAMESPEED, DEFAULTS and TOOLDEFAULTS.
//
// Sizes are pixels. SCREEN and WINDOW replace the run's page; the text box of TEXTWINDOW is in
// screen pixels and TEXT writes straight onto the screen, not the page. A script is untrusted:
// sizes below 1 are a run-time error, sizes above what the display allows are cut to it, and a
// text box is clipped to the screen.
#include <algorithm>
#include <string>

#include "drawing/fonts.h"
#include "drawing/raster.h"
#include "drawing/text.h"
#include "platform/display.h"
#include "runtime/machine.h"

namespace {

constexpr int32_t kAbsent = -1;

void screenSize(int& w, int& h) {
    int bits = 0;
    displayInfo(w, h, bits);
}

}  // namespace

Flow clsStatement(Run& run, Frame& frame, const int32_t* f) {
    uint32_t colour = f[1] == kAbsent ? settings.paperColour : uint32_t(f[1]);
    ensureWindow(run, frame);
    run.page.canvas().paper(colour);
    showAfterDrawing(run, frame);
    return Flow::next();
}

Flow screenStatement(Run& run, Frame& frame, const int32_t* f) {
    int32_t w = f[1], h = f[2];
    if (w < 1 || h < 1) return Flow::finish(runtimeErrorCode(frame.block, kRunErrScreenSize));
    int maxW = 0, maxH = 0;
    displayMaxSize(maxW, maxH);
    w = std::min(w, int32_t(maxW));
    h = std::clamp(h, kBarHeight + 1, int32_t(std::max(maxH, kBarHeight + 1)));  // one page row at least
    uint32_t colour = f[4] == kAbsent ? settings.paperColour : uint32_t(f[4]);
    bool wasOpen = run.page.windowOpen();
    if (!openScreen(run.page, w, h, colour)) return Flow::next();
    setWindowIcon();
    if (wasOpen) frame.snapshot.release();  // the old page's copies are of no use any more
    frame.entryImage.take(run.page.image);
    showPage(run.page);
    int sw = 0, sh = 0;
    screenSize(sw, sh);
    showLogo(sw, sh);
    drawControlBar(frame.stopped);
    return Flow::next();
}

Flow windowStatement(Run& run, Frame& frame, const int32_t* f) {
    int32_t w = f[1], h = f[2];
    if (w < 1 || h < 1) return Flow::finish(runtimeErrorCode(frame.block, kRunErrScreenSize));
    bool opened = !run.page.windowOpen();
    if (opened) {
        ensureWindow(run, frame);
        showPage(run.page);  // cover the splash: the narrower page would leave part of it showing
    } else {
        frame.snapshot.take(run.page.image);
    }
    int sw = 0, sh = 0;
    screenSize(sw, sh);
    w = std::min(w, sw - settings.viewX());
    h = std::min(h, sh - settings.viewY() - kBarHeight);
    // Paper throughout: a page larger than the old one shows paper beyond it.
    uint8_t* image = w >= 1 && h >= 1 ? createFilledImage(w, h, 2, settings.paperColour) : nullptr;
    if (image == nullptr) return Flow::next();
    settings.setViewSize(w, h);
    if (!opened) frame.snapshot.restore(image);  // the old picture, where it fits
    run.page.replace(image);
    figureStart(image, settings.paperColour);
    if (!opened && frame.snapshot.valid()) {
        figureAddCopy(image, frame.snapshot.figure(), imageWidth(frame.snapshot.header()),
                      imageHeight(frame.snapshot.header()));
    }
    frame.entryImage.take(run.page.image);
    showPage(run.page);
    return Flow::next();
}

// TEXT: the text wrapped into the text box, written straight onto the screen.
Flow textStatement(Run& run, Frame& frame, const int32_t* f) {
    ensureWindow(run, frame);
    uint32_t ink = f[1] < 0 ? settings.textColour : uint32_t(f[1]);
    uint32_t back = f[2] == kAbsent ? targetMaskColour(run.page.image) : uint32_t(f[2]);
    int x = settings.textX(), y = settings.textY();
    int w = settings.textWidth(), h = settings.textHeight();
    int sw = 0, sh = 0;
    screenSize(sw, sh);
    w = std::min(w, sw - x);  // a box reaching beyond the screen is cut at its edges
    h = std::min(h, sh - y);
    uint8_t* image = w >= 1 && h >= 1 ? createImage(w, h, 2) : nullptr;
    if (image != nullptr) {
        if (back == kMaskColour) Canvas{image}.paper(settings.paperColour);
        const std::string& text = run.name(kTypeLiteralString, targetOf(f[0]));
        displayAnnounce(text);
        lineWrap(image, text, builtinFont(false, pickFontSize(f[3])), 0, 0, w, h, ink, back);
        blit(nullptr, x, y, image, BlitMode::Copy);  // marks the text box as changed
        destroyImage(image);
    }
    drawControlBar(frame.stopped);
    return Flow::next();
}

void toolDefaultsStatement(const int32_t* f) {
    int32_t n = targetOf(f[0]);
    if (n <= 0) return;
    n = std::clamp(n, 2, 8);  // one value counts as two; values past the eighth are ignored
    int32_t* fields[7] = {&settings.toolSizes, &settings.rulerWidth,
                          reinterpret_cast<int32_t*>(&settings.pencilColour),
                          reinterpret_cast<int32_t*>(&settings.compassColour),
                          reinterpret_cast<int32_t*>(&settings.squareColour),
                          reinterpret_cast<int32_t*>(&settings.protractorColour),
                          reinterpret_cast<int32_t*>(&settings.rulerColour)};
    for (int32_t i = 1; i <= n - 1; ++i) *fields[i - 1] = f[i];
}

void defaultsStatement(const int32_t* f) {
    settings.auxColour = uint32_t(f[1]);
    settings.paperColour = uint32_t(f[2]);
    settings.textColour = uint32_t(f[3]);
    settings.styleDefaults = f[4];
    settings.lineColour = uint32_t(f[5]);
    settings.lineWidth = f[6];
    settings.pointDefaults = f[7];
}

void textWindowStatement(const int32_t* f) { settings.setTextBox(f[1], f[2], f[3], f[4]); }

void titleStatement(Run& run, const int32_t* f) {
    displaySetTitle(run.name(kTypeLiteralString, targetOf(f[0])) + kTitleSuffix);
}

void speedStatement(const int32_t* f) {
    settings.stepPause = f[1];
    settings.toolPause = f[1];
}

void frameSpeedStatement(const int32_t* f) {
    int32_t millis = std::max(f[1], 1);  // a frame period below 1 ms would make endless frames
    settings.frameMillis = millis;
    settings.frameSeconds = float(millis) / 1000.0f;
}
