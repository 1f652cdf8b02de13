// canvas.h - where a drawing goes and the pen it is asked for (internal interface).
//
// A Canvas is a drawing target with its place on the screen: the image drawn into (the page, or
// nullptr for the screen itself) and the screen position of its top-left pixel, where presenting
// it (animation/animate.h) blits it whole. The page keeps, beside its pixels, the figure of what
// was drawn on it (figure.h); the canvas reaches it, and papering a canvas keeps both in step.
//
// A Pen is the attributes a stroke is asked for: dash style, colour and width, each -1 for "the
// default", which the routine drawing it takes from the settings. Once resolved, the attributes
// travel in the Line or Circle record drawn, as the drawing routines of draw.h take them.
#pragma once

#include <cstdint>

#include "drawing/figure.h"
#include "plexida.h"

struct Canvas {
    uint8_t* image = nullptr;  // the drawing target; nullptr for the screen
    int32_t x = 0, y = 0;      // where its top-left pixel sits on the screen

    // What was drawn on it so far (an empty view unless it is the page).
    FigureView figure() const { return figureTake(image); }
    // Whether drawing on it is recorded in the figure now.
    bool recording() const { return figureRecording(image); }
    // Covers the whole image with paper of `colour`; on the page the figure starts again from
    // that paper. A canvas without an image (the screen itself) is left as it is.
    void paper(uint32_t colour) const;
};

struct Pen {
    int32_t style = -1;   // 16-bit dash mask, used from bit 15 down; -1 the default
    int32_t colour = -1;  // 0x00RRGGBB; -1 the default
    int32_t width = -1;   // pixels; -1 the default

    // The pen a drawn line was drawn with. The style goes by its 16 bits, so that a solid 0xFFFF
    // is not taken for -1.
    static Pen of(const Line& line) { return Pen{int32_t(uint16_t(line.style)), int32_t(line.colour), line.width}; }
};
