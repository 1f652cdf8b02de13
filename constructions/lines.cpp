// lines.cpp - the line through two points, the line at an angle to another, the start segment.
#include <cmath>

#include "constructions/steps.h"

using namespace construct;

// Builds the infinite line through p1 and p2 with the pen's attributes, falling back to the line
// colour setting, and draws it as the stage mode asks. An undefined point gives an undefined line
// with nothing drawn. In every other case the line is returned, even in a mode that draws nothing.
Line makeLine(const Stage& stage, const Point& p1, const Point& p2, const Pen& pen) {
    // Cleared first so that a caller reading the event after an early return, or after a mode
    // without animation, sees 0; only the instrument mode sets it here.
    stage.event = 0;
    if (isUndefined(p1) || isUndefined(p2)) return undefinedLine();
    uint8_t* page = stage.canvas.image;
    Line n = PLX_MAKELINE(&p1, &p2);
    setAttributes(n, pen, settings.lineColour);
    switch (stage.mode) {
        case kAtOnce:
        case kStepByStep:
            drawSegment(page, p1, p2, n);  // the segment only; the result is the whole line
            if (stage.mode == kStepByStep) {
                stage.show();
                stage.pause();
            }
            break;
        case kInstruments: {
            // With a pencil colour setting of -1 the pencil takes the line's colour, cut to the
            // stroke colour bits, and the pencil-and-ruler stroke flag is added.
            uint32_t flags = toolColour(settings.pencilColour, n.colour) | kStrokePencilAndRuler;
            stage.event = animateLine(stage.canvas, p1, p2, n, strokeDuration(), settings.pencilLength(),
                                      flags);
            stage.pauseIfQuiet();
            break;
        }
        // Any other mode draws nothing but still returns the built line.
        default:
            break;
    }
    return n;
}

// Builds the line through p at `angle` to l, with the angle in integer units turned into radians.
// Unlike makeLine, it draws the whole line rather than a segment, and it marks a right angle when
// there is one.
Line makeLinePolar(const Stage& stage, const Point& p, const Line& l, int32_t angle, const Pen& pen) {
    stage.event = 0;
    if (isUndefined(p) || isUndefined(l)) return undefinedLine();
    uint8_t* page = stage.canvas.image;
    double a = radians(angle);
    Line n = PLX_MAKEANGLE(&p, &l, &a);
    setAttributes(n, pen, settings.lineColour);
    // The angle is compared as given: 23041 or -23040 are ordinary angles here.
    bool right = angle == kAngle90 || angle == kAngle270;
    // Only exactly 0 or kAngle180 counts as parallel; every other angle that is not right uses the
    // protractor.
    bool parallel = angle == 0 || angle == kAngle180;
    switch (stage.mode) {
        case kAtOnce:
        case kStepByStep:
            drawLineWhole(page, n);
            // The right-angle mark between l and n has size 10, through rightAngleMark in steps.h.
            if (right) rightAngleMark(stage, l, n);
            if (stage.mode == kStepByStep) {
                stage.show();
                stage.pause();
            }
            break;
        case kInstruments: {
            uint32_t pencil = toolColour(settings.pencilColour, n.colour) | kStrokeShowTool;
            // The line these moves return is the same line drawn from another anchor; n is
            // what is drawn and returned.
            if (right) {
                animateDrawRightAngle(stage, l, p, strokeDuration(), n, squareAndRuler(), pencil);
            } else if (parallel) {
                animateDrawParallel(stage, l, p, strokeDuration(), n, squareAndRuler(), pencil);
            } else {
                uint32_t protractor =
                    toolColour(settings.protractorColour, n.colour) | kStrokeShowTool;
                animateProtractor(stage, l, p, a, strokeDuration(), settings.squareSize(), n, protractor);
            }
            // After the instrument moves the line is drawn whole and marked, so the page ends as
            // it would in the at-once mode.
            drawLineWhole(page, n);
            if (right) rightAngleMark(stage, l, n);
            stage.show();
            stage.pauseIfQuiet();
            break;
        }
        default:
            break;
    }
    return n;
}

// Builds a measured segment from p at `angle`; its length is in 1/65536 pixel units, so 3276800
// gives 50 pixels. The far end is written to q, and the returned line is anchored at p with the
// direction from p to q.
Line makeStartLine(const Stage& stage, Point p, Point& q, int32_t angle, int32_t length,
                   const Pen& pen) {
    stage.event = 0;
    if (isUndefined(p)) return undefinedLine();
    uint8_t* page = stage.canvas.image;
    double a = radians(angle);
    double distance = pixels(length);
    Line polar = PLX_MAKELINEPOLAR(&p, &a);
    // q is set before any drawing, so the caller receives the end point in every mode.
    q = PLX_ADVANCEONLINE(&p, &polar, &distance);
    Line n{p.x, p.y, q.x - p.x, q.y - p.y, 0, 0, 0};
    if (n.dx == 0.0 && n.dy == 0.0) {
        // A segment of length 0 still has its direction, so that later constructions on the
        // line never divide by a zero direction.
        n.dx = 1e-6 * std::cos(a);
        // The y part is negated because screen y grows downward while angles turn
        // counter-clockwise on the screen; the direction's length is 1e-6.
        n.dy = -1e-6 * std::sin(a);
    }
    setAttributes(n, pen, settings.lineColour);
    switch (stage.mode) {
        case kAtOnce:
        case kStepByStep:
            drawSegment(page, p, q, n);
            // The point mark at q shows where the measured segment ends.
            drawPointMark(page, q);
            if (stage.mode == kStepByStep) {
                stage.show();
                stage.pause();
            }
            break;
        case kInstruments: {
            uint32_t flags = toolColour(settings.pencilColour, n.colour) | kStrokeMeasured;
            // The event reported by the measured-line animation becomes the stage's event.
            stage.event = startLine(stage.canvas, p, q, n, strokeDuration(), settings.pencilLength(), flags);
            stage.pauseIfQuiet();
            break;
        }
        default:
            break;
    }
    return n;
}
