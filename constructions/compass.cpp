// compass.cpp - the perpendicular bisector, the angle bisector and the tangents from a point.
//
// Each result is computed analytically; in modes 1 and 2 the auxiliary arcs, circle and
// segments a pupil would draw are shown first. Auxiliary arcs are short (the span in the low
// half of pointDefaults), one pixel wide, in the arc colour: auxColour, or the result's colour
// when that setting is -1.
#include <cmath>

#include "constructions/steps.h"

using namespace construct;

namespace {

// The compass is opened this wide on both arms of an angle.
constexpr double kBisectorReach = 150;
// A point this close to the circle lies on it.
constexpr double kOnCircle = 0.5;

uint32_t arcCompassFlags(uint32_t fallback) {
    return toolColour(settings.compassColour, fallback) | kStrokeShowTool;
}

// The aids of modes 1 and 2 before the result: arcs drawn at once and shown with a pause, or
// swept by the compass one after another while no event came, then a pause if quiet.
void showArcs(const Stage& stage, const Circle* arcs, int count, uint32_t compassFlags) {
    if (stage.mode == kStepByStep) {
        for (int i = 0; i < count; ++i) drawCircleStroke(stage.canvas.image, arcs[i]);
        stage.show();
        stage.pause();
    } else {
        for (int i = 0; i < count; ++i) compassIfQuiet(stage, arcs[i], compassFlags);
        stage.pauseIfQuiet();
    }
}

}  // namespace

Line makeMidLine(const Stage& stage, const Point& a, const Point& b, const Pen& pen) {
    stage.event = 0;
    if (isUndefined(a) || isUndefined(b)) return undefinedLine();
    uint8_t* page = stage.canvas.image;
    int32_t mode = stage.mode;
    Point m = midpoint(a, b);
    Line s = PLX_MAKELINE(&a, &b);
    Line r = PLX_MAKERIGHTANGLE(&m, &s);
    setAttributes(r, pen, settings.auxColour);
    if (mode == kAtOnce) {
        drawLineWhole(page, r);
        rightAngleMark(stage, s, r);
        return r;
    }
    if (mode != kStepByStep && mode != kInstruments) return r;

    // Circles of radius |AB| / √2 about A and B cross at X1 and X2, |AB| / 2 either side of M.
    uint32_t arcColour = toolColour(settings.auxColour, r.colour);
    double h = PLX_DISTANCE(&a, &b) / 2, back = -h;
    Point x1 = PLX_ADVANCEONLINE(&m, &r, &h);
    Point x2 = PLX_ADVANCEONLINE(&m, &r, &back);
    const Circle arcs[4] = {auxArc(a, x1, arcColour), auxArc(a, x2, arcColour),
                            auxArc(b, x1, arcColour), auxArc(b, x2, arcColour)};
    showArcs(stage, arcs, 4, arcCompassFlags(arcColour));
    if (mode == kInstruments) {
        if (stage.quiet()) makeLine(stage, x1, x2, pen);
        rightAngleMark(stage, s, r);
        drawLineWhole(page, r);
    } else {
        drawLineWhole(page, r);
        rightAngleMark(stage, s, r);
    }
    stage.show();
    stage.pauseIfQuiet();
    return r;
}

Line makeBisector(const Stage& stage, const Line& l1, const Line& l2, const Pen& pen) {
    stage.event = 0;
    if (isUndefined(l1) || isUndefined(l2)) return undefinedLine();
    uint8_t* page = stage.canvas.image;
    int32_t mode = stage.mode;
    double reach = kBisectorReach;
    Point v = PLX_LINECROSS(&l1, &l2);
    double t = PLX_ANGLE(&l1, &l2);
    bool sameSense = t == 0.0;
    bool opposite = std::fabs(t - kPi) < 1e-5;
    Line r = l1;
    if (sameSense) {
        r = l1;
    } else if (opposite) {
        // The straight angle at l1's anchor; its arms run along l1 both ways from there.
        v = Point{l1.x, l1.y, v.colour, v.width, 0};
        r = PLX_MAKERIGHTANGLE(&v, &l1);
    }
    Point p1 = PLX_ADVANCEONLINE(&v, &l1, &reach);
    Point p2 = PLX_ADVANCEONLINE(&v, &l2, &reach);
    Point m = midpoint(p1, p2);
    if (!sameSense && !opposite) r = PLX_MAKELINE(&v, &m);
    if (isUndefined(r)) return r;
    if (t > kPi) {  // into the reflex angle
        r.dx = -r.dx;
        r.dy = -r.dy;
    }
    setAttributes(r, pen, settings.lineColour);
    if (mode == kAtOnce) {
        drawLineWhole(page, r);
        return r;
    }
    if (mode != kStepByStep && mode != kInstruments) return r;

    // Lines of the same sense have no vertex on the page: no aids, only the line.
    if (!sameSense) {
        uint32_t arcColour = toolColour(settings.auxColour, r.colour);
        double h = PLX_DISTANCE(&p1, &p2) / 2;
        Point x = PLX_ADVANCEONLINE(&m, &r, &h);
        const Circle arcs[4] = {auxArc(v, p1, arcColour), auxArc(v, p2, arcColour),
                                auxArc(p1, x, arcColour), auxArc(p2, x, arcColour)};
        showArcs(stage, arcs, 4, arcCompassFlags(arcColour));
        if (mode == kInstruments && stage.quiet())
            makeLine(stage, v, x, pen);
    }
    drawLineWhole(page, r);
    stage.show();
    stage.pauseIfQuiet();
    return r;
}

Line makeTangent(const Stage& stage, const Point& p, const Circle& k, Line& t, const Pen& pen) {
    stage.event = 0;
    t.x = UNDEFINED;
    t.y = UNDEFINED;
    Line result = undefinedLine();
    if (isUndefined(p) || isUndefined(k)) return result;
    uint8_t* page = stage.canvas.image;
    int32_t mode = stage.mode;
    result.style = t.style = resolveStyle(pen.style);
    result.colour = t.colour = resolveColour(pen.colour, settings.lineColour);
    result.width = t.width = resolveWidth(pen.width);
    uint32_t arcColour = toolColour(settings.auxColour, result.colour);
    Point z{k.x, k.y, k.colour, int16_t(k.width), 0};
    double d = PLX_DISTANCE(&z, &p);

    if (std::fabs(d - k.radius) < kOnCircle) {
        // p on the circle: the one tangent is the perpendicular to the radius at p.
        Line q = PLX_MAKELINE(&z, &p);
        q.colour = arcColour;
        q.style = settings.lineStyle();
        q.width = 1;
        Line tangent = PLX_MAKERIGHTANGLE(&p, &q);
        tangent.style = result.style;
        tangent.colour = result.colour;
        tangent.width = result.width;
        t = tangent;
        if (mode != kAtOnce && mode != kStepByStep && mode != kInstruments) return result;
        if (mode == kStepByStep) {
            drawSegment(page, z, p, q);
            stage.show();
            stage.pause();
        } else if (mode == kInstruments) {
            uint32_t pencil = toolColour(settings.pencilColour, t.colour) | kStrokePencilAndRuler;
            stage.event = animateLine(stage.canvas, z, p, q, strokeDuration(), settings.pencilLength(),
                                      pencil);
            stage.pauseIfQuiet();
            if (stage.quiet()) animateDrawRightAngle(stage, q, p, strokeDuration(), t, squareAndRuler(),
                                                     pencil);
        }
        drawLineWhole(page, t);
        if (mode != kAtOnce) {
            rightAngleMark(stage, q, t, 1);
            stage.show();
            stage.pauseIfQuiet();
        }
        return result;
    }
    if (d < k.radius) return result;  // inside: no tangent

    // p outside: the points of contact are where the circle on the diameter PZ crosses k.
    Point n = midpoint(p, z);
    Circle h{n.x, n.y, d / 2, 0, 0, arcColour, 1};
    Point t1 = z, t2 = z;
    if (PLX_CIRCLECROSS(&k, &h, &t1, &t2) != 2) return result;
    Line first = PLX_MAKELINE(&p, &t1);   // touching on the right of the way from Z to P
    Line second = PLX_MAKELINE(&p, &t2);  // touching on the left
    first.style = second.style = result.style;
    first.colour = second.colour = result.colour;
    first.width = second.width = result.width;
    t = first;
    result = second;
    switch (mode) {
        case kAtOnce:
            drawLineWhole(page, t);
            drawLineWhole(page, result);
            break;
        case kStepByStep:
            drawCircleStroke(page, h);
            stage.show();
            stage.pause();
            drawLineWhole(page, t);
            drawLineWhole(page, result);
            stage.show();
            stage.pauseIfQuiet();
            break;
        case kInstruments: {
            // The segment from the centre to p, its midpoint, three arcs of the circle on the
            // diameter (at the centre and at both points of contact), then the two tangents.
            makeLine(stage, z, p, Pen{styleArgument(settings.lineStyle()), int32_t(result.colour), 1});
            Point mark{n.x, n.y, settings.lineColour, settings.pointSize(),
                       settings.pointShape()};
            drawPointMark(page, mark);
            stage.show();
            stage.pauseIfQuiet();
            const Circle arcs[3] = {auxArc(n, z, arcColour), auxArc(n, t1, arcColour),
                                    auxArc(n, t2, arcColour)};
            showArcs(stage, arcs, 3, arcCompassFlags(k.colour));
            if (stage.quiet()) makeLine(stage, p, t1, Pen::of(result));
            if (stage.quiet()) makeLine(stage, p, t2, Pen::of(result));
            break;
        }
        default:
            break;
    }
    return result;
}
