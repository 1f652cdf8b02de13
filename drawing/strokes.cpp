// strokes.cpp - points, lines, segments, circles and rectangles with a pen of any width.
//
// A pen wider than one pixel is drawn as parallel one-pixel strokes (segments) or concentric
// one-pixel circles at steps of half a pixel (circles). Only the strokes that can reach the
// target are handed to the raster, so a pen 30,000 pixels wide costs what the target's size
// allows, not what the pen asks for.
#include <algorithm>
#include <cmath>

#include "drawing/draw.h"
#include "drawing/figure.h"
#include "drawing/raster.h"
#include "base/exported.h"

namespace {

// Distances from (cx, cy) to the nearest and the farthest point of the target's area (pixel
// centres 0 .. w - 1, 0 .. h - 1).
void targetDistances(const TargetInfo& info, double cx, double cy, double& nearest, double& farthest) {
    double x0 = 0, y0 = 0, x1 = info.width - 1, y1 = info.height - 1;
    double nx = std::clamp(cx, x0, x1) - cx, ny = std::clamp(cy, y0, y1) - cy;
    double fx = std::max(std::fabs(cx - x0), std::fabs(cx - x1));
    double fy = std::max(std::fabs(cy - y0), std::fabs(cy - y1));
    nearest = std::hypot(nx, ny);
    farthest = std::hypot(fx, fy);
}

// Segments reaching further than this from the origin are cut to the target first (the raster
// itself refuses coordinates beyond 1e250).
constexpr double kFarAway = 1e6;

uint16_t rotateLeft(uint16_t style, int steps) {
    steps &= 15;
    return steps ? uint16_t(style << steps | style >> (16 - steps)) : style;
}

// Beyond this many visible concentric strokes a wide circle is drawn as the band they cover.
constexpr double kManyStrokes = 40;

// Half the chord of a circle of radius r at distance t from its centre (0 beyond it), without
// overflow for huge radii.
double halfChord(double r, double t) {
    t = std::fabs(t);
    return t >= r ? 0 : std::sqrt(r - t) * std::sqrt(r + t);
}

// The pixels whose centres lie from `inner` to `outer` from (cx, cy) and within the arc's
// angles, as runs of whole rows.
void fillRing(uint8_t* target, const TargetInfo& info, double cx, double cy, double inner,
              double outer, uint32_t colour, const ArcFilter& arc) {
    const double top = std::max(0.0, std::ceil(cy - outer));
    const double bottom = std::min(info.height - 1.0, std::floor(cy + outer));
    if (!(top <= bottom)) return;
    auto run = [&](double from, double to, int y) {
        from = std::max(0.0, std::ceil(from));
        to = std::min(info.width - 1.0, std::floor(to));
        if (!(from <= to)) return;
        if (arc.whole) {
            drawLine(target, from, y, to, y, colour, LineKind::FilledBox);
            return;
        }
        int start = -1;
        for (int x = int(from); x <= int(to) + 1; ++x) {
            const bool in = x <= int(to) && arc.contains(x - cx, cy - y);
            if (in && start < 0) start = x;
            if (!in && start >= 0) {
                drawLine(target, start, y, x - 1, y, colour, LineKind::FilledBox);
                start = -1;
            }
        }
    };
    for (int y = int(top); y <= int(bottom); ++y) {
        const double dy = y - cy, reach = halfChord(outer, dy);
        if (std::fabs(dy) < inner) {
            const double gap = halfChord(inner, dy);
            run(cx - reach, cx - gap, y);
            run(cx + gap, cx + reach, y);
        } else {
            run(cx - reach, cx + reach, y);
        }
    }
}

}  // namespace

namespace {

// Cuts the segment's major coordinate a to [lo, hi], the minor coordinate b following the line:
// b at a is measured along the slope from whichever end is nearer to a, so that a far end's size
// does not drown it; false when nothing is left.
bool cutAlongMajor(double& a1, double& b1, double& a2, double& b2, double lo, double hi) {
    const double from = std::max(std::min(a1, a2), lo), to = std::min(std::max(a1, a2), hi);
    if (!(from <= to)) return false;
    const double slope = (b2 - b1) / (a2 - a1), ra1 = a1, rb1 = b1, ra2 = a2, rb2 = b2;
    auto minorAt = [&](double a) {
        if (a == ra1) return rb1;
        if (a == ra2) return rb2;
        return std::fabs(a - ra1) <= std::fabs(a - ra2) ? rb1 + (a - ra1) * slope : rb2 + (a - ra2) * slope;
    };
    const double newA1 = a1 <= a2 ? from : to, newA2 = a1 <= a2 ? to : from;
    if (newA1 != a1) { b1 = minorAt(newA1); a1 = newA1; }
    if (newA2 != a2) { b2 = minorAt(newA2); a2 = newA2; }
    return true;
}

}  // namespace

bool clipSegmentToBox(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                      double xmax, double ymax) {
    if (!std::isfinite(x2 - x1) || !std::isfinite(y2 - y1)) return false;
    // First along the major axis by the line's slope: for a segment whose ends lie far beyond the
    // box (1e18 or 1e300 away) the box is too small a fraction of its length for the fractions
    // below to tell its two sides apart, and the cut would shrink to a point.
    if (std::fabs(x2 - x1) >= std::fabs(y2 - y1)) {
        if (x2 != x1 && !cutAlongMajor(x1, y1, x2, y2, xmin, xmax)) return false;
    } else if (!cutAlongMajor(y1, x1, y2, x2, ymin, ymax)) {
        return false;
    }
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;  // parallel to this edge and outside it
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (!(t0 <= t1)) return false;
    const double ox = x1, oy = y1;
    if (t1 < 1) { x2 = ox + t1 * dx; y2 = oy + t1 * dy; }
    if (t0 > 0) { x1 = ox + t0 * dx; y1 = oy + t0 * dy; }
    return true;
}

Line penOf(uint32_t colour, int16_t width) {
    return Line{0.0, 0.0, 0.0, 0.0, colour, int16_t(-1), width};
}

void drawThickSegment(uint8_t* target, double x1, double y1, double x2, double y2,
                      uint32_t colour, uint16_t style, int width) {
    if (width <= 0) return;
    if (figureRecording(target)) recordSegment(x1, y1, x2, y2, colour, style, width);
    TargetInfo info;
    bool known = false;  // info has been asked for
    const double half = width / 2.0;
    // Steep strokes are offset in x, flat ones (45 degrees included) in y.
    const bool steep = std::fabs(x2 - x1) < std::fabs(y2 - y1);
    if (std::max({std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)}) > kFarAway) {
        // Cut a far-reaching segment to the target (with room for the pen), keeping the style's
        // phase at the new start.
        info = targetInfo(target);
        known = true;
        const double startMajor = steep ? y1 : x1;
        const double m = half + 2;
        if (!clipSegmentToBox(x1, y1, x2, y2, -m, -m, info.width + m, info.height + m)) return;
        const double skipped = std::fabs(std::floor((steep ? y1 : x1) + 0.5) - std::floor(startMajor + 0.5));
        style = rotateLeft(style, int(std::fmod(skipped, 16.0)));
    }
    if (width == 1 && target != nullptr) {
        // One stroke, half a pixel before the line, on an image: the raster clips it itself
        // (the test below only spares it strokes that cannot reach the target).
        if (steep)
            drawLine(target, x1 - 0.5, y1, x2 - 0.5, y2, colour, LineKind::Segment, style);
        else
            drawLine(target, x1, y1 - 0.5, x2, y2 - 0.5, colour, LineKind::Segment, style);
        return;
    }
    if (!known) info = targetInfo(target);
    // Along the major axis only the part over the target matters: there the segment spans lo to
    // hi across it, and stroke k spans lo - half + k to hi - half + k; keep the k whose stroke
    // can touch a pixel centre 0 .. limit - 1.
    const double a1 = steep ? y1 : x1, a2 = steep ? y2 : x2, b1 = steep ? x1 : y1, b2 = steep ? x2 : y2;
    const double majorLimit = steep ? info.height : info.width;
    const double from = std::max(std::min(a1, a2), -1.0), to = std::min(std::max(a1, a2), majorLimit);
    if (!(from <= to)) return;
    const double slope = a2 != a1 ? (b2 - b1) / (a2 - a1) : 0.0;
    const double bFrom = a2 != a1 ? b1 + (from - a1) * slope : std::min(b1, b2);
    const double bTo = a2 != a1 ? b1 + (to - a1) * slope : std::max(b1, b2);
    const double lo = std::min(bFrom, bTo), hi = std::max(bFrom, bTo);
    const double limit = steep ? info.width : info.height;
    double kFirst = std::max(0.0, std::ceil(-1.0 - hi + half));
    double kLast = std::min(double(width - 1), std::floor(limit - lo + half));
    if (!(kFirst <= kLast)) return;  // also refuses NaN coordinates
    for (int k = int(kFirst); k <= int(kLast); ++k) {
        const double off = -half + k;
        if (steep)
            drawLine(target, x1 + off, y1, x2 + off, y2, colour, LineKind::Segment, style);
        else
            drawLine(target, x1, y1 + off, x2, y2 + off, colour, LineKind::Segment, style);
    }
}

void drawArcStroke(uint8_t* target, double cx, double cy, double r, uint32_t colour,
                   double startAngle, double endAngle, bool whole) {
    if (figureRecording(target)) recordArc(cx, cy, r, startAngle, endAngle, whole, colour, 1);
    if (whole)
        drawCircle(target, cx, cy, r, colour);
    else
        drawCircle(target, cx, cy, r, colour, startAngle, endAngle);
}

int32_t drawLineWhole(uint8_t* target, const Line& line) {
    if (isUndefined(line)) return kUndefinedCode;
    const TargetInfo info = targetInfo(target);
    const double w = info.width, h = info.height;
    double x1, y1, x2, y2;
    if (std::fabs(line.dy) <= std::fabs(line.dx)) {
        // Flat: from the left edge to the right edge.
        x1 = 0;
        y1 = line.y + line.dy * (0 - line.x) / line.dx;
        x2 = w;
        y2 = line.y + line.dy * (w - line.x) / line.dx;
    } else {
        // Steep: from the top edge to the bottom edge.
        x1 = line.x + line.dx * (0 - line.y) / line.dy;
        y1 = 0;
        x2 = line.x + line.dx * (h - line.y) / line.dy;
        y2 = h;
    }
    drawThickSegment(target, x1, y1, x2, y2, line.colour, uint16_t(line.style), line.width);
    return 0;
}

int32_t drawSegment(uint8_t* target, const Point& a, const Point& b, const Line& pen) {
    if (isUndefined(a) || isUndefined(b)) return kUndefinedCode;
    drawThickSegment(target, a.x, a.y, b.x, b.y, pen.colour, uint16_t(pen.style), pen.width);
    return 0;
}

int32_t drawCircleStroke(uint8_t* target, const Circle& circle) {
    if (isUndefined(circle)) return kUndefinedCode;
    if (circle.width <= 0) return 0;
    const TargetInfo info = targetInfo(target);
    if (info.width <= 0 || info.height <= 0) return 0;
    const bool whole = circle.startAngle == 0.0 && circle.endAngle == 0.0;
    // One item for all the strokes: the ring of the pen's width, whose middle lies half a pixel
    // inside the radius (strokes from radius - width/2 to radius + width/2 - 1).
    if (figureRecording(target))
        recordArc(circle.x, circle.y, circle.radius - 0.5, circle.startAngle, circle.endAngle, whole,
                  circle.colour, circle.width);
    const FigureMute inner;
    // Strokes at r0 + j/2 for j = 0 .. 2·width - 2; only radii that reach the target matter.
    const double r0 = circle.radius - circle.width / 2.0;
    const double jMax = 2.0 * circle.width - 2.0;
    double nearest, farthest;
    targetDistances(info, circle.x, circle.y, nearest, farthest);
    double jFirst = std::max({0.0, std::ceil((nearest - 1.0 - r0) * 2.0), std::ceil(-r0 * 2.0)});
    double jLast = std::min(jMax, std::floor((farthest + 1.0 - r0) * 2.0));
    if (!(jFirst <= jLast)) return 0;  // off the target, or NaN
    if (jLast - jFirst >= kManyStrokes) {
        // So many strokes half a pixel apart cover their band whole: fill it row by row.
        fillRing(target, info, circle.x, circle.y, r0 + jFirst / 2.0 - 0.5, r0 + jLast / 2.0 + 0.5,
                 circle.colour, whole ? ArcFilter() : ArcFilter(circle.startAngle, circle.endAngle));
        return 0;
    }
    for (double j = jFirst; j <= jLast; j += 1.0)
        drawArcStroke(target, circle.x, circle.y, r0 + j / 2.0, circle.colour, circle.startAngle,
                      circle.endAngle, whole);
    return 0;
}

int32_t drawPointMark(uint8_t* target, const Point& p) {
    if (isUndefined(p)) return kUndefinedCode;
    const TargetInfo info = targetInfo(target);
    if (!(p.x >= 0 && p.y >= 0 && p.x <= info.width && p.y <= info.height)) return -1;
    if (figureRecording(target)) recordMark(p);
    const double x = p.x, y = p.y, s = p.width, h = s / 2.0;
    const uint32_t c = p.colour;
    switch (p.shape) {
    case 0: drawPlus(target, x, y, h, c); break;  // plus sign
    case 2: drawCircle(target, x, y, h, c, 0, kFullTurn, true); break;
    case 3: drawCircle(target, x, y, h, c); break;
    case 4: drawLine(target, x - h, y - h, x + h, y + h, c, LineKind::FilledBox); break;
    case 5: drawLine(target, x - h, y - h, x + h, y + h, c, LineKind::Box); break;
    case 8:  // arrow heads: two strokes meeting at the point, opening right, left, down, up
        drawLine(target, x + s, y - h, x, y, c);
        drawLine(target, x + s, y + h, x, y, c);
        break;
    case 9:
        drawLine(target, x - s, y - h, x, y, c);
        drawLine(target, x - s, y + h, x, y, c);
        break;
    case 10:
        drawLine(target, x - h, y + s, x, y, c);
        drawLine(target, x + h, y + s, x, y, c);
        break;
    case 11:
        drawLine(target, x - h, y - s, x, y, c);
        drawLine(target, x + h, y - s, x, y, c);
        break;
    default: drawPixel(target, x, y, c); break;
    }
    return 0;
}

int32_t drawRectangle(uint8_t* target, const Point& a, const Point& b, double height,
                      const Line& pen) {
    if (isUndefined(a) || isUndefined(b)) return kUndefinedCode;
    Point c = a, d = b;  // the far corners over a and over b
    if (PLX_RECTOVER(&a, &b, &height, &c, &d) != 0) return 0;  // a and b at one place
    drawSegment(target, a, b, pen);
    drawSegment(target, a, c, pen);
    drawSegment(target, b, d, pen);
    drawSegment(target, c, d, pen);
    return 0;
}

// ---- Exported ---------------------------------------------------------------------------------

PLX_API int32_t PLXD_LINE(uint8_t** target, const Line* line) {
    if (!allGiven(line)) return kBadArgument;
    PLX_GUARD_BEGIN
    return drawLineWhole(screenOr(target), *line);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_LINEP(uint8_t** target, const Point* a, const Point* b, const Line* pen) {
    if (!allGiven(a, b, pen)) return kBadArgument;
    PLX_GUARD_BEGIN
    return drawSegment(screenOr(target), *a, *b, *pen);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_CIRCLE(uint8_t** target, const Circle* circle) {
    if (!allGiven(circle)) return kBadArgument;
    PLX_GUARD_BEGIN
    return drawCircleStroke(screenOr(target), *circle);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_POINT(uint8_t** target, const Point* p) {
    if (!allGiven(p)) return kBadArgument;
    PLX_GUARD_BEGIN
    return drawPointMark(screenOr(target), *p);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_RECT(uint8_t** target, const Point* a, const Point* b, const double* height,
                          const Line* pen) {
    if (!allGiven(a, b, height, pen)) return kBadArgument;
    PLX_GUARD_BEGIN
    return drawRectangle(screenOr(target), *a, *b, *height, *pen);
    PLX_GUARD_END(kBadArgument)
}
