// lines.cpp - the line through two points, the line at an angle to another, the start segment.
#include <cmath>

#include "constructions/steps.h"

using namespace construct;

Line makeLine(uint8_t* page, int32_t pageX, int32_t pageY, const Point& p1, const Point& p2,
              int32_t style, int32_t colour, int32_t width, int32_t mode, int32_t& event) {
    event = 0;
    if (isUndefined(p1) || isUndefined(p2)) return undefinedLine();
    Stage stage{page, pageX, pageY, mode, event};
    Line n = PLX_MAKELINE(&p1, &p2);
    setAttributes(n, style, colour, width, settings.lineColour);
    switch (mode) {
        case kAtOnce:
        case kStepByStep:
            drawSegment(page, p1, p2, n);  // the segment only; the result is the whole line
            if (mode == kStepByStep) {
                stage.show();
                stage.pause();
            }
            break;
        case kInstruments: {
            uint32_t flags = toolColour(settings.pencilColour, n.colour) | kStrokePencilAndRuler;
            event = animateLine(page, pageX, pageY, p1, p2, n, strokeDuration(), settings.pencilLength(),
                                flags);
            stage.pauseIfQuiet();
            break;
        }
        default:
            break;
    }
    return n;
}

Line makeLinePolar(uint8_t* page, int32_t pageX, int32_t pageY, const Point& p, const Line& l,
                   int32_t angle, int32_t style, int32_t colour, int32_t width, int32_t mode,
                   int32_t& event) {
    event = 0;
    if (isUndefined(p) || isUndefined(l)) return undefinedLine();
    Stage stage{page, pageX, pageY, mode, event};
    double a = radians(angle);
    Line n = PLX_MAKEANGLE(&p, &l, &a);
    setAttributes(n, style, colour, width, settings.lineColour);
    // The angle is compared as given: 23041 or -23040 are ordinary angles here.
    bool right = angle == kAngle90 || angle == kAngle270;
    bool parallel = angle == 0 || angle == kAngle180;
    switch (mode) {
        case kAtOnce:
        case kStepByStep:
            drawLineWhole(page, n);
            if (right) rightAngleMark(stage, l, n);
            if (mode == kStepByStep) {
                stage.show();
                stage.pause();
            }
            break;
        case kInstruments: {
            uint32_t pencil = toolColour(settings.pencilColour, n.colour) | kStrokeShowTool;
            // The line these moves return is the same line drawn from another anchor; n is
            // what is drawn and returned.
            if (right) {
                animateDrawRightAngle(page, pageX, pageY, l, p, strokeDuration(), n, settings.squareSize(),
                                      settings.rulerBreadth(), settings.squareColour, settings.rulerColour,
                                      pencil, event);
            } else if (parallel) {
                animateDrawParallel(page, pageX, pageY, l, p, strokeDuration(), n, settings.squareSize(),
                                    settings.rulerBreadth(), settings.squareColour, settings.rulerColour,
                                    pencil, event);
            } else {
                uint32_t protractor =
                    toolColour(settings.protractorColour, n.colour) | kStrokeShowTool;
                animateProtractor(page, pageX, pageY, l, p, a, strokeDuration(), settings.squareSize(), n,
                                  protractor, event);
            }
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

Line makeStartLine(uint8_t* page, int32_t pageX, int32_t pageY, Point p, Point& q,
                   int32_t angle, int32_t length, int32_t style, int32_t colour, int32_t width,
                   int32_t mode, int32_t& event) {
    event = 0;
    if (isUndefined(p)) return undefinedLine();
    Stage stage{page, pageX, pageY, mode, event};
    double a = radians(angle);
    double distance = pixels(length);
    Line polar = PLX_MAKELINEPOLAR(&p, &a);
    q = PLX_ADVANCEONLINE(&p, &polar, &distance);
    Line n{p.x, p.y, q.x - p.x, q.y - p.y, 0, 0, 0};
    if (n.dx == 0.0 && n.dy == 0.0) {
        // A segment of length 0 still has its direction, so that later constructions on the
        // line never divide by a zero direction.
        n.dx = 1e-6 * std::cos(a);
        n.dy = -1e-6 * std::sin(a);
    }
    setAttributes(n, style, colour, width, settings.lineColour);
    switch (mode) {
        case kAtOnce:
        case kStepByStep:
            drawSegment(page, p, q, n);
            drawPointMark(page, q);
            if (mode == kStepByStep) {
                stage.show();
                stage.pause();
            }
            break;
        case kInstruments: {
            uint32_t flags = toolColour(settings.pencilColour, n.colour) | kStrokeMeasured;
            event = startLine(page, pageX, pageY, p, q, n, strokeDuration(), settings.pencilLength(), flags);
            stage.pauseIfQuiet();
            break;
        }
        default:
            break;
    }
    return n;
}
