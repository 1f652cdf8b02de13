// moves.cpp - the set square, ruler and protractor handled the way they are on paper.
//
// A perpendicular to a line l through a point p: the set square lies on l with a ruler against
// its long side and slides along the ruler until its upright edge passes through p. A parallel:
// the square's long side lies on l, a ruler against its short side, and it slides until the long
// side reaches p. A line at an angle: a vertex mark, the protractor, a mark beyond its rim, the
// ruler from the vertex to the mark. Between phases the picture stays up for toolPause; once the
// user has broken in, the remaining phases are skipped.
//
// Units: pixels, x right, y down; angles in radians, counter-clockwise as seen on the screen.
#include <algorithm>
#include <cmath>

#include "animation/animate.h"
#include "animation/input.h"
#include "drawing/draw.h"
#include "base/settings.h"
#include "geometry/geometry.h"

namespace {

constexpr double kSquareMargin = 20;  // the set square starts this far along and across l
constexpr double kParallelGap = 3;    // the square's corner stays this far beyond its long side
constexpr double kVertexMark = 5;     // half the length of the vertex mark
constexpr double kRimMark = 10;       // the angle mark reaches this far beyond the rim
constexpr double kHalfRoot2 = 0.7071;
constexpr double kRoot2 = 1.4142;
constexpr double kProtractorRuler = 0.15;  // ruler width as a share of the protractor's diameter

// Where p lies as seen from l.
struct Across {
    Point foot;      // F: the foot of p on l
    double ux, uy;   // l's unit direction
    double nx, ny;   // unit normal of l pointing from l towards p
    int s;           // 0 when l's clockwise normal (PLX_MAKERIGHTANGLE) already points to p, else 1
};

Across across(const Line& l, const Point& p) {
    Line perp = PLX_MAKERIGHTANGLE(&p, &l);
    Across g;
    g.foot = PLX_LINECROSS(&l, &perp);
    double len = std::hypot(l.dx, l.dy);
    g.ux = l.dx / len;
    g.uy = l.dy / len;
    // p lies between T = p + the clockwise normal and F exactly when that normal points to p.
    Point t = p;
    t.x += perp.dx;
    t.y += perp.dy;
    g.s = PLX_ISBETWEEN(&t, &p, &g.foot) == -1 ? 0 : 1;
    double sense = g.s == 0 ? 1.0 : -1.0;
    g.nx = -g.uy * sense;
    g.ny = g.ux * sense;
    return g;
}

Point moved(const Point& p, double dx, double dy) {
    Point q = p;
    q.x += dx;
    q.y += dy;
    return q;
}

// The line through p with the direction (dx, dy).
Line lineThrough(const Point& p, double dx, double dy) {
    return Line{p.x, p.y, dx, dy, p.colour, -1, 1};
}

Line withPen(Line line, const Line& pen) {
    line.colour = pen.colour;
    line.style = pen.style;
    line.width = pen.width;
    return line;
}

int32_t pauseIfQuiet(int32_t event) { return event != 0 ? event : waitMs(settings.toolPause); }

// The slide of a move: for each frame the page is restored and the instruments drawn with the
// square's corner at from + (to - from) * k / steps. Returns the event that ended it, or 0.
template <typename DrawAt>
int32_t slide(const Canvas& canvas, const PageBackup& backup, const Point& from, const Point& to,
              double duration, DrawAt drawAt) {
    FrameClock clock(duration);
    for (int32_t k = 1; k <= clock.steps; ++k) {
        backup.restore();
        double f = double(k) / clock.steps;
        drawAt(moved(from, (to.x - from.x) * f, (to.y - from.y) * f));
        presentPage(canvas);
        if (int32_t e = clock.waitFrame()) return e;
        if (FrameClock::stopped()) break;
    }
    return 0;
}

// The phases of a set-square move: the square at `from`, the ruler laid beside it, each left up
// for a tool pause, then the square slid along the ruler to `to`. The last frame stays on the
// page. Returns the event that broke in, or 0.
template <typename DrawSquare, typename DrawRuler>
int32_t squareMove(const Canvas& canvas, const PageBackup& backup, const Point& from,
                   const Point& to, double duration, DrawSquare square, DrawRuler ruler) {
    square(from);
    presentPage(canvas);
    if (int32_t e = waitMs(settings.toolPause)) return e;
    ruler();
    presentPage(canvas);
    if (int32_t e = waitMs(settings.toolPause)) return e;
    return slide(canvas, backup, from, to, duration, [&](const Point& c) {
        square(c);
        ruler();
    });
}

// The pencil along a..b unless the user has broken in; then the page as `before` holds it plus
// the whole segment, presented.
void pencilSegment(const Stage& stage, const PageBackup& before, const Point& a, const Point& b,
                   const Line& pen, double duration, double pencilLength, uint32_t flags) {
    if (stage.quiet()) stage.event = animateLine(stage.canvas, a, b, pen, duration, pencilLength, flags);
    before.restore();
    drawSegment(stage.canvas.image, a, b, pen);
    stage.show();
}

}  // namespace

Line animateRightAngle(const Stage& stage, const Line& l, const Point& p, double duration,
                       const SquareAndRuler& tools) {
    const Canvas& canvas = stage.canvas;
    uint8_t* page = canvas.image;
    int32_t& event = stage.event;
    double size = tools.size;
    event = 0;
    if (isUndefined(l) || isUndefined(p)) return undefinedLine();
    traceAnimation("right angle");
    PageBackup backup(page);
    Across g = across(l, p);
    size = std::max(size, PLX_DISTANCE(&p, &g.foot) + kSquareMargin);

    // The slide runs from F2 on l, slantwise at 45 degrees, to X on the perpendicular through p.
    double along = g.s == 0 ? kSquareMargin : -kSquareMargin;
    Point f2 = moved(g.foot, g.ux * along, g.uy * along);
    double slant = g.s == 0 ? 5 * kPi / 4 : 3 * kPi / 4;
    Line slideLine = PLX_MAKEANGLE(&f2, &l, &slant);
    Line upright = PLX_MAKERIGHTANGLE(&p, &l);
    Point x = PLX_LINECROSS(&slideLine, &upright);

    // The ruler lies along the square's long side, parallel to the slide.
    Point r0 = moved(f2, g.ux * size, g.uy * size);
    Line rulerLine = PLX_MAKEANGLE(&r0, &l, &slant);
    double rulerLength = (kSquareMargin + size) * kRoot2;
    Point r1 = PLX_ADVANCEONLINE(&r0, &rulerLine, &rulerLength);

    double zero = 0;
    auto square = [&](const Point& corner) {
        Line legAlong = PLX_MAKEANGLE(&corner, &l, &zero);
        Line legAcross = lineThrough(corner, g.nx, g.ny);
        drawSetSquare(page, legAlong, legAcross, 0, size, tools.squareColour);
    };
    auto ruler = [&] { drawRuler(page, r0, r1, 1 - g.s, tools.rulerWidth, tools.rulerColour, 0); };

    event = squareMove(canvas, backup, f2, x, duration, square, ruler);
    return PLX_MAKERIGHTANGLE(&p, &l);
}

Line animateDrawRightAngle(const Stage& stage, const Line& l, const Point& p, double duration,
                           const Line& pen, const SquareAndRuler& tools, uint32_t pencilFlags) {
    double size = tools.size;
    stage.event = 0;
    if (isUndefined(l) || isUndefined(p)) return undefinedLine();
    PageBackup before(stage.canvas.image);
    Line result = withPen(animateRightAngle(stage, l, p, duration, tools), pen);
    // From the foot towards p, at least `size` long; for p on l the far end is undefined and no
    // segment is drawn.
    Point f = across(l, p).foot;
    Point e = p;
    if (PLX_DISTANCE(&p, &f) < size) e = PLX_ADVANCETOPOINT(&f, &p, &size);
    pencilSegment(stage, before, f, e, pen, duration, size, pencilFlags);
    return result;
}

Line animateParallel(const Stage& stage, const Line& l, const Point& p, double duration,
                     const SquareAndRuler& tools) {
    const Canvas& canvas = stage.canvas;
    uint8_t* page = canvas.image;
    int32_t& event = stage.event;
    double size = tools.size;
    event = 0;
    if (isUndefined(l) || isUndefined(p)) return undefinedLine();
    traceAnimation("parallel");
    PageBackup backup(page);
    double h = kHalfRoot2 * size;
    Across g = across(l, p);
    // The corner slides from S, beyond l on the far side from p, to Q, short of p, along M at 45
    // degrees to l, so that the square's long side stays parallel to l: on l at S, through p at Q.
    double reach = kParallelGap + h;
    Point q = moved(p, -g.nx * reach, -g.ny * reach);
    double slant = 3 * kPi / 4;
    Line throughP = PLX_MAKEANGLE(&p, &l, &slant);
    Point gpt = PLX_LINECROSS(&l, &throughP);
    Point s = moved(gpt, -g.nx * reach, -g.ny * reach);
    Line m = PLX_MAKELINE(&s, &q);

    auto square = [&](const Point& corner) {
        Line legAcross = PLX_MAKERIGHTANGLE(&corner, &m);
        drawSetSquare(page, m, legAcross, 0, size, tools.squareColour);
    };
    auto ruler = [&] { drawRuler(page, s, q, 1, tools.rulerWidth, tools.rulerColour, 0); };

    event = squareMove(canvas, backup, s, q, duration, square, ruler);
    double zero = 0;
    return PLX_MAKEANGLE(&p, &l, &zero);
}

Line animateDrawParallel(const Stage& stage, const Line& l, const Point& p, double duration,
                         const Line& pen, const SquareAndRuler& tools, uint32_t pencilFlags) {
    double size = tools.size;
    stage.event = 0;
    if (isUndefined(l) || isUndefined(p)) return undefinedLine();
    PageBackup before(stage.canvas.image);
    Line result = withPen(animateParallel(stage, l, p, duration, tools), pen);
    // The segment centred on p along the parallel.
    double h = kHalfRoot2 * size, back = -h;
    Point e1 = PLX_ADVANCEONLINE(&p, &result, &back);
    Point e2 = PLX_ADVANCEONLINE(&p, &result, &h);
    pencilSegment(stage, before, e1, e2, pen, duration, size, pencilFlags);
    return result;
}

Line animateProtractor(const Stage& stage, const Line& l, const Point& p, double angle,
                       double duration, double diameter, const Line& pen, uint32_t flags) {
    const Canvas& canvas = stage.canvas;
    uint8_t* page = canvas.image;
    int32_t& event = stage.event;
    event = 0;
    if (isUndefined(l) || isUndefined(p)) return undefinedLine();
    traceAnimation("protractor");
    PageBackup backup(page);
    double toolTime = settings.toolPause / 1000.0;
    uint32_t colour = strokeColour(flags);
    bool tools = flags != 0;

    // The vertex: p itself when it lies on l, else its foot, marked by a short cross stroke.
    Point v = p, mark0 = p, mark1 = p;
    if (PLX_LINEDISTANCE(&p, &l) >= 0.5) {
        v = across(l, p).foot;
        Line perp = PLX_MAKERIGHTANGLE(&v, &l);
        double up = kVertexMark, down = -kVertexMark;
        mark0 = PLX_ADVANCEONLINE(&v, &perp, &up);
        mark1 = PLX_ADVANCEONLINE(&v, &perp, &down);
        if (tools) event = animateLine(canvas, mark0, mark1, pen, toolTime, diameter, flags);
    }
    // The protractor's half disc lies on the side of l that the angle opens to.
    int32_t side = (angle > kPi || angle < 0) ? 1 : 0;
    Line ray = PLX_MAKEANGLE(&v, &l, &angle);
    double rim = diameter / 2, beyond = diameter / 2 + kRimMark;
    Point m1 = PLX_ADVANCEONLINE(&v, &ray, &rim);
    Point m2 = PLX_ADVANCEONLINE(&v, &ray, &beyond);

    if (tools && event == 0) {
        // The protractor is centred on the vertex, so that the mark sits at its rim.
        backup.restore();
        drawSegment(page, mark0, mark1, pen);
        drawProtractor(page, v, l, side, diameter, colour);
        presentPage(canvas);
        event = pauseIfQuiet(event);
    }
    if (tools && event == 0) {
        event = animateLine(canvas, m1, m2, pen, toolTime, diameter, flags);
        event = pauseIfQuiet(event);
    }
    if (tools && event == 0) {
        // The protractor is taken away, and the vertex mark with it; the angle mark stays and
        // the ruler is laid from the vertex to it.
        backup.restore();
        drawRuler(page, v, m2, side, kProtractorRuler * diameter, colour, 0);
        drawSegment(page, m1, m2, pen);
        presentPage(canvas);
        event = pauseIfQuiet(event);
    }
    pencilSegment(stage, backup, v, m2, pen, duration, diameter, flags);
    return withPen(ray, pen);
}
