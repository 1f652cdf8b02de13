// instruments.cpp - line pictures of the pencil, ruler, compass, set square and protractor.
//
// Each instrument is drawn from the geometry of the moment in one colour, with a solid
// one-pixel pen unless stated (the compass has thicker legs and handle). Nothing is erased: the
// animations restore the page between frames. "Clockwise side" of a direction is the side its
// quarter turn clockwise on the screen points to, (-dy, dx) for a direction (dx, dy).
#include <algorithm>
#include <cmath>

#include "drawing/draw.h"
#include "drawing/figure.h"
#include "drawing/raster.h"
#include "base/exported.h"

namespace {

Point at(double x, double y) { return Point{x, y, 0, 0, 0}; }

void segment(uint8_t* target, double x1, double y1, double x2, double y2, uint32_t colour,
             int width = 1) {
    drawThickSegment(target, x1, y1, x2, y2, colour, 0xFFFF, width);
}

// A pen width from a length: rounded, and kept within what a pen record can hold.
int penWidth(double w) {
    const double r = roundHalfEven(w);
    return r >= 1 ? int(std::min(r, 32767.0)) : (r >= 0 ? int(r) : 0);
}

}  // namespace

int compassLegWidth(double legLength) { return penWidth(0.04 * legLength); }

int32_t drawPencil(uint8_t* target, const Point& tip, double angle, double length, uint32_t colour) {
    const FigureMute instrument;  // on the page for a frame, never part of the figure
    if (isUndefined(tip)) return kUndefinedCode;
    const Line axis = PLX_MAKELINEPOLAR(&tip, &angle);
    const double toBody = 0.25 * length, w = 0.05 * length, minusW = -w;
    const Point f = PLX_ADVANCEONLINE(&tip, &axis, &toBody);   // where the point meets the body
    const Point e = PLX_ADVANCEONLINE(&tip, &axis, &length);   // the far end
    const Line pen = penOf(colour);
    // The body: two rectangles of height w on either side of the axis.
    drawRectangle(target, f, e, w, pen);
    drawRectangle(target, e, f, w, pen);
    // The point: from the body's corners at f to the tip.
    const Line across = PLX_MAKERIGHTANGLE(&f, &axis);
    const Point s1 = PLX_ADVANCEONLINE(&f, &across, &w);
    const Point s2 = PLX_ADVANCEONLINE(&f, &across, &minusW);
    drawSegment(target, s1, tip, pen);
    drawSegment(target, s2, tip, pen);
    return 0;
}

int32_t drawRuler(uint8_t* target, const Point& a, const Point& b, int32_t side, double width,
                  uint32_t colour, int32_t tickSpacing) {
    const FigureMute instrument;  // on the page for a frame, never part of the figure
    if (isUndefined(a) || isUndefined(b)) return kUndefinedCode;
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0) || !std::isfinite(length)) return -1;  // no direction to lay it along
    const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
    double nx = -uy, ny = ux;  // the clockwise side
    if (side != 0) { nx = -nx; ny = -ny; }
    const double w = width;
    // Two pixels off the line, reaching w beyond each end, w wide.
    const double p0x = a.x + 2 * nx, p0y = a.y + 2 * ny, p1x = b.x + 2 * nx, p1y = b.y + 2 * ny;
    const double q0x = p0x - w * ux, q0y = p0y - w * uy, q1x = p1x + w * ux, q1y = p1y + w * uy;
    const double r0x = q0x + w * nx, r0y = q0y + w * ny, r1x = q1x + w * nx, r1y = q1y + w * ny;
    segment(target, q0x, q0y, q1x, q1y, colour);
    segment(target, q0x, q0y, r0x, r0y, colour);
    segment(target, q1x, q1y, r1x, r1y, colour);
    segment(target, r0x, r0y, r1x, r1y, colour);
    if (tickSpacing <= 0) return 0;

    // Ticks every t pixels from A's place: long at multiples of 10, medium at 5. Only those
    // whose line across the ruler meets the target are drawn, however long the ruler is.
    const double t = tickSpacing;
    const double count = std::floor(length / t + 0.5);
    const TargetInfo info = targetInfo(target);
    double lo = INFINITY, hi = -INFINITY;
    for (double cx : {-1.0, info.width + 1.0})
        for (double cy : {-1.0, info.height + 1.0}) {
            const double s = (cx - p0x) * ux + (cy - p0y) * uy;
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
    const double first = std::max(0.0, std::ceil(lo / t)), last = std::min(count, std::floor(hi / t));
    if (!(first <= last) || first > 1e15) return 0;  // none visible (or absurdly far along)
    for (double n = 0; n <= last - first; n += 1) {
        const double i = first + n;
        const long long k = (long long)i;
        const double len = k % 10 == 0 ? 0.5 * w : (k % 10 == 5 ? 0.35 * w : 0.2 * w);
        const double x = p0x + i * t * ux, y = p0y + i * t * uy;
        segment(target, x, y, x + len * nx, y + len * ny, colour);
    }
    return 0;
}

int32_t drawCompass(uint8_t* target, const Point& needle, const Point& pencil, double legLength,
                    uint32_t colour) {
    const FigureMute instrument;  // on the page for a frame, never part of the figure
    if (isUndefined(needle) || isUndefined(pencil)) return kUndefinedCode;
    const double ax = needle.x, ay = needle.y, bx = pencil.x, by = pencil.y;
    const double d = std::hypot(bx - ax, by - ay);
    if (!(d >= 0.5)) return -1;  // closer than half a pixel (or not a number)
    double len = legLength;
    if (!(len >= 0.55 * d)) len = 0.55 * d;  // the legs always reach
    // The hinge: h off the chord's middle, on the clockwise side of the direction A -> B.
    const double ux = (bx - ax) / d, uy = (by - ay) / d, nx = -uy, ny = ux;
    const double h = std::sqrt(len * len - d * d / 4);
    const double hx = (ax + bx) / 2 + h * nx, hy = (ay + by) / 2 + h * ny;
    const double tx = hx + 0.1 * len * nx, ty = hy + 0.1 * len * ny;  // top of the handle
    // Both legs are len long: N1, N2 are 0.1 len from the points up the legs.
    const double n1x = ax + 0.1 * (hx - ax), n1y = ay + 0.1 * (hy - ay);
    const double n2x = bx + 0.1 * (hx - bx), n2y = by + 0.1 * (hy - by);

    const int legWidth = compassLegWidth(len);
    segment(target, hx, hy, n1x, n1y, colour, legWidth);  // needle leg
    segment(target, hx, hy, n2x, n2y, colour, legWidth);  // pencil leg
    segment(target, n1x, n1y, ax, ay, colour);           // needle

    // The lead: a filled triangle from the pencil point to a base across the leg at N2, as wide
    // as the leg's pen.
    const double half = std::max(1, legWidth) / 2.0;
    const double lx = (hx - bx) / len, ly = (hy - by) / len;  // up the leg
    const Point apex = at(bx, by);
    const Point base1 = at(n2x - half * ly, n2y + half * lx);
    const Point base2 = at(n2x + half * ly, n2y - half * lx);
    fillTriangle(target, apex, base1, base2, colour, 255);

    segment(target, hx, hy, tx, ty, colour, penWidth(0.08 * len));  // handle
    return 0;
}

int32_t drawSetSquare(uint8_t* target, const Line& l1, const Line& l2, int32_t flags, double size,
                      uint32_t colour) {
    const FigureMute instrument;  // on the page for a frame, never part of the figure
    if (isUndefined(l1) || isUndefined(l2)) return kUndefinedCode;
    const Point v = PLX_LINECROSS(&l1, &l2);
    const double n1 = std::hypot(l1.dx, l1.dy), n2 = std::hypot(l2.dx, l2.dy);
    double u1x = l1.dx / n1, u1y = l1.dy / n1, u2x = l2.dx / n2, u2y = l2.dy / n2;
    if (flags & 1) { u1x = -u1x; u1y = -u1y; }
    if (flags & 2) { u2x = -u2x; u2y = -u2y; }
    // The triangle with corner V + p·u1 + p·u2 and legs q - p along each line.
    auto triangle = [&](double p, double q) {
        const double cx = v.x + p * u1x + p * u2x, cy = v.y + p * u1y + p * u2y;
        const double ex = v.x + p * u1x + q * u2x, ey = v.y + p * u1y + q * u2y;
        const double fx = v.x + q * u1x + p * u2x, fy = v.y + q * u1y + p * u2y;
        segment(target, cx, cy, ex, ey, colour);
        segment(target, cx, cy, fx, fy, colour);
        segment(target, ex, ey, fx, fy, colour);
    };
    triangle(2, size + 2);                        // the outline, two pixels off both lines
    triangle(0.16 * size + 2, 0.67 * size + 2);   // the cut-out
    return 0;
}

int32_t drawProtractor(uint8_t* target, const Point& centre, const Line& base, int32_t side,
                       double diameter, uint32_t colour) {
    const FigureMute instrument;  // on the page for a frame, never part of the figure
    if (isUndefined(centre) || isUndefined(base)) return kUndefinedCode;
    const double r = diameter / 2, minusR = -r, strip = r / 3;
    const Point e1 = PLX_ADVANCEONLINE(&centre, &base, &minusR);
    const Point e2 = PLX_ADVANCEONLINE(&centre, &base, &r);
    double a0 = PLX_ABSANGLE(&base);
    double a1 = a0 + kPi;
    if (a1 > kTwoPi) a1 -= kTwoPi;
    Point f1 = e1, f2 = e2;  // the strip's far corners over e1 and over e2
    if (side == 0) {
        PLX_RECTOVER(&e1, &e2, &strip, &f1, &f2);
    } else {
        PLX_RECTOVER(&e2, &e1, &strip, &f2, &f1);
        std::swap(a0, a1);
    }
    const Line pen = penOf(colour);
    drawSegment(target, e1, f1, pen);
    drawSegment(target, f1, f2, pen);
    drawSegment(target, f2, e2, pen);
    const double inner = 0.6667 * r, minusInner = -inner;
    const Point m1 = PLX_ADVANCEONLINE(&centre, &base, &minusInner);
    const Point m2 = PLX_ADVANCEONLINE(&centre, &base, &inner);
    drawSegment(target, m1, m2, pen);
    drawArcStroke(target, centre.x, centre.y, r, colour, a0, a1, false);
    drawArcStroke(target, centre.x, centre.y, inner, colour, a0, a1, false);
    // 19 ticks, every 10 degrees less a hair so that the last one at a0 + π is reached.
    const double step = 0.174532750666508;
    for (int i = 0; i < 19; ++i) {
        const double t = a0 + i * step;
        if (!(t <= a0 + kPi)) break;
        const double c = std::cos(t), s = -std::sin(t);
        segment(target, centre.x + 0.85 * r * c, centre.y + 0.85 * r * s, centre.x + r * c,
                centre.y + r * s, colour);
    }
    return 0;
}

// ---- Exported ---------------------------------------------------------------------------------

PLX_API int32_t PLXD_PENCILTOOL(uint8_t** target, const Point* tip, double angle, double length,
                                const uint32_t* colour) {
    if (!allGiven(tip, colour)) return kBadArgument;
    PLX_GUARD_BEGIN
    return drawPencil(screenOr(target), *tip, angle, length, *colour);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_RULERTOOL(uint8_t** target, const Point* a, const Point* b,
                               const int32_t* side, const double* width, const uint32_t* colour,
                               const int32_t* tickSpacing) {
    if (!allGiven(a, b, side, width, colour, tickSpacing)) return kBadArgument;
    PLX_GUARD_BEGIN
    return drawRuler(screenOr(target), *a, *b, *side, *width, *colour, *tickSpacing);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_COMPASSTOOL(uint8_t** target, const Point* needle, const Point* pencil,
                                 double legLength, const uint32_t* colour) {
    if (!allGiven(needle, pencil, colour)) return kBadArgument;
    PLX_GUARD_BEGIN
    return drawCompass(screenOr(target), *needle, *pencil, legLength, *colour);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_SQUARETOOL(uint8_t** target, const Line* l1, const Line* l2,
                                const int32_t* flags, const double* size, const uint32_t* colour) {
    if (!allGiven(l1, l2, flags, size, colour)) return kBadArgument;
    PLX_GUARD_BEGIN
    return drawSetSquare(screenOr(target), *l1, *l2, *flags, *size, *colour);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_PROTRACTORTOOL(uint8_t** target, const Point* centre, const Line* base,
                                    const int32_t* side, const double* diameter,
                                    const uint32_t* colour) {
    if (!allGiven(centre, base, side, diameter, colour)) return kBadArgument;
    PLX_GUARD_BEGIN
    return drawProtractor(screenOr(target), *centre, *base, *side, *diameter, *colour);
    PLX_GUARD_END(kBadArgument)
}
