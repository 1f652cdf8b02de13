// circles.cpp - circles through a point or touching a line, arcs through a point or between
// two lines.
//
// Circles have no style: their attributes are colour (default lineColour) and width (default
// the low half of lineWidth). Arc limits are script angles (1/256 degree), the radius of an arc
// between lines a script length (1/65536 pixel).
#include "constructions/steps.h"

using namespace construct;

namespace {

// The pen's colour and width; a circle has no style.
void setCircleAttributes(Circle& k, const Pen& pen) {
    k.colour = resolveColour(pen.colour, settings.lineColour);
    k.width = pen.width == -1 ? settings.penWidth() : pen.width;
}

// Start -1 makes the whole circle; otherwise the arc's limits, not normalised.
void setArcLimits(Circle& k, int32_t start, int32_t end) {
    k.startAngle = start == -1 ? 0.0 : radians(start);
    k.endAngle = start == -1 ? 0.0 : radians(end);
}

uint32_t compassFlags(const Circle& k) {
    return toolColour(settings.compassColour, k.colour) | kStrokeShowTool;
}

// Draws k the plain way of its mode: at once; then shown with a pause; or swept by the compass.
void drawPlainCircle(const Stage& stage, const Circle& k) {
    switch (stage.mode) {
        case kAtOnce:
        case kStepByStep:
            drawCircleStroke(stage.canvas.image, k);
            if (stage.mode == kStepByStep) {
                stage.show();
                stage.pause();
            }
            break;
        case kInstruments:
            compassIfQuiet(stage, k, compassFlags(k));
            stage.pauseIfQuiet();
            break;
        default:
            break;
    }
}

}  // namespace

Circle makeCircleP(const Stage& stage, const Point& z, const Point& p, int32_t start, int32_t end,
                   const Pen& pen) {
    stage.event = 0;
    if (isUndefined(z) || isUndefined(p)) return undefinedCircle();
    Circle k{z.x, z.y, PLX_DISTANCE(&z, &p), 0, 0, 0, 0};
    setArcLimits(k, start, end);
    setCircleAttributes(k, pen);
    drawPlainCircle(stage, k);
    return k;
}

Circle makeCircleTangent(const Stage& stage, const Point& z, const Line& l, int32_t start,
                         int32_t end, const Pen& pen) {
    stage.event = 0;
    if (isUndefined(z) || isUndefined(l)) return undefinedCircle();
    uint8_t* page = stage.canvas.image;
    Line r = PLX_MAKERIGHTANGLE(&z, &l);  // the perpendicular from the centre
    Point f = PLX_LINECROSS(&l, &r);      // the point of contact
    if (isUndefined(f)) return undefinedCircle();
    Circle k{z.x, z.y, PLX_DISTANCE(&z, &f), 0, 0, 0, 0};
    setArcLimits(k, start, end);
    setCircleAttributes(k, pen);
    uint32_t auxColour = toolColour(settings.auxColour, k.colour);
    switch (stage.mode) {
        case kAtOnce:
            drawCircleStroke(page, k);
            break;
        case kStepByStep: {
            // The radius to the point of contact, one pixel wide, and its right angle.
            Line radiusPen{0, 0, 0, 0, auxColour, settings.lineStyle(), 1};
            drawSegment(page, z, f, radiusPen);
            rightAngleMark(stage, l, r);
            stage.show();
            stage.pause();
            drawCircleStroke(page, k);
            stage.show();
            stage.pauseIfQuiet();
            break;
        }
        case kInstruments:
            // The set square draws the perpendicular through the centre (with the circle's
            // width), then the compass sweeps the circle whatever became of that.
            makeLinePolar(stage, z, l, kAngle90,
                          Pen{styleArgument(settings.lineStyle()), int32_t(auxColour), k.width});
            stage.event = animateArc(stage.canvas, k, strokeDuration(), settings.pencilLength(),
                                     compassFlags(k));
            stage.pauseIfQuiet();
            break;
        default:
            break;
    }
    return k;
}

Circle makeArc(const Stage& stage, const Point& z, const Point& p, int32_t span, const Pen& pen) {
    stage.event = 0;
    if (isUndefined(z) || isUndefined(p)) return undefinedCircle();
    double a = radians(span);
    Circle k = PLX_MAKEARC(&z, &p, &a);
    setCircleAttributes(k, pen);
    drawPlainCircle(stage, k);
    return k;
}

Circle makeArcLines(const Stage& stage, const Line& l1, const Line& l2, int32_t radius,
                    const Pen& pen) {
    stage.event = 0;
    if (isUndefined(l1) || isUndefined(l2)) return undefinedCircle();
    // Parallel lines cross in the far point of the geometry core: the arc lies far off the page.
    Point x = PLX_LINECROSS(&l1, &l2);
    Circle k{x.x, x.y, pixels(radius), PLX_ABSANGLE(&l1), PLX_ABSANGLE(&l2), 0, 0};
    setCircleAttributes(k, pen);
    drawPlainCircle(stage, k);
    return k;
}
