// steps.h - the steps and defaults every construction shares (private to constructions/).
//
// The constructions play on a Stage (animation/stage.h), which offers the shared steps by name:
// show the page, pause, pause if quiet. The helpers here resolve the -1 defaults of a Pen and of
// the tool colours from the settings, which are read at the moment of the call.
#pragma once

#include <cstdint>

#include "animation/animate.h"
#include "animation/input.h"
#include "constructions/constructions.h"
#include "drawing/draw.h"
#include "base/settings.h"
#include "geometry/geometry.h"

namespace construct {

inline double radians(int32_t angle) { return angle * kRadiansPerAngleUnit; }
inline double pixels(int32_t length) { return length / 65536.0; }

inline int16_t resolveStyle(int32_t style) { return style == -1 ? settings.lineStyle() : int16_t(style); }
// A resolved style handed on as an argument: its 16 bits, so that a solid 0xFFFF is not taken
// for -1, the default.
inline int32_t styleArgument(int16_t style) { return uint16_t(style); }
inline uint32_t resolveColour(int32_t colour, uint32_t fallback) {
    return colour == -1 ? fallback : uint32_t(colour);
}
inline int16_t resolveWidth(int32_t width) { return width == -1 ? settings.penWidth() : int16_t(width); }

// Gives a line the pen's attributes, -1 standing for the defaults.
inline void setAttributes(Line& line, const Pen& pen, uint32_t defaultColour) {
    line.style = resolveStyle(pen.style);
    line.colour = resolveColour(pen.colour, defaultColour);
    line.width = resolveWidth(pen.width);
}

// A tool colour setting of -1 stands for the colour of the object being drawn.
inline uint32_t toolColour(uint32_t setting, uint32_t objectColour) {
    return (setting == 0xFFFFFFFFu ? objectColour : setting) & kStrokeColourMask;
}

// One animated stroke lasts stepPause; pencil and compass share one length.
inline double strokeDuration() { return float(settings.stepPause) / 1000.0f; }

// The set square and its ruler as the settings have them.
inline SquareAndRuler squareAndRuler() {
    return SquareAndRuler{double(settings.squareSize()), double(settings.rulerBreadth()),
                          settings.squareColour, settings.rulerColour};
}

// The small square marking a right angle between two lines.
inline void rightAngleMark(const Stage& stage, const Line& first, const Line& second,
                           int32_t flags = 0) {
    markRightAngle(stage.canvas.image, first, second, flags, 10.0);
}

// A short auxiliary arc about `centre` through `through`, of the span in pointDefaults.
inline Circle auxArc(const Point& centre, const Point& through, uint32_t colour) {
    double span = radians(settings.arcSpan());
    Circle arc = PLX_MAKEARC(&centre, &through, &span);
    arc.colour = colour;
    arc.width = 1;
    return arc;
}

// The compass sweeping an arc, only while the event is still quiet.
inline void compassIfQuiet(const Stage& stage, const Circle& arc, uint32_t compassFlags) {
    if (stage.quiet())
        stage.event = animateArc(stage.canvas, arc, strokeDuration(), settings.pencilLength(), compassFlags);
}

inline Point midpoint(const Point& a, const Point& b) {
    Point m = a;
    m.x = (a.x + b.x) / 2;
    m.y = (a.y + b.y) / 2;
    return m;
}

}  // namespace construct
