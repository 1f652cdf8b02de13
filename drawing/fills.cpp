// fills.cpp - translucent triangles, discs, sectors and rectangles.
//
// Every fill draws the shape's one-pixel outline in the fill colour into a temporary image of
// the target's pixel format (the rest of it the mask colour), flood-fills the inside from a seed
// point and blits the image onto the target in alpha mode, so that only the shape's pixels are
// blended in. The temporary image is never larger than the target (but for the triangle's box
// image, one pixel wider and taller than the box): a shape that does not fit is drawn into an
// image covering only its visible part. Image coordinates are rounded half to
// even where a whole pixel is needed.
//
// A flood fill leaks out of its shape when its seed is not inside the outline, which can happen
// to the seed a rule gives whenever the shape is thin (a sliver of a triangle, a narrow sector,
// a flat rectangle) or clipped (a seed off the page or beyond a side). So every fill uses its
// rule's seed only when that pixel lies safely inside the shape (see kSeedMargin); otherwise it
// tries the pixels round the point deepest inside the shape, and a shape too thin for any of them
// is left as its outline, which then covers it.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "drawing/draw.h"
#include "drawing/figure.h"
#include "drawing/raster.h"
#include "base/exported.h"

namespace {

// Owns a temporary image for the length of one fill.
struct TempImage {
    uint8_t* image = nullptr;
    TempImage(int width, int height, int bytesPerPixel) : image(createImage(width, height, bytesPerPixel)) {}
    ~TempImage() { destroyImage(image); }
    TempImage(const TempImage&) = delete;
    TempImage& operator=(const TempImage&) = delete;
};

bool finitePoint(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Point at(double x, double y) { return Point{x, y, 0, 0, 0}; }

// A convex polygon of at most 8 corners (a triangle or a rectangle, before or after clipping).
struct Polygon {
    double x[8], y[8];
    int n = 0;
    void add(double px, double py) {
        if (n < 8) { x[n] = px; y[n] = py; ++n; }
    }
};

// Whether (px, py) lies inside the convex polygon at least `margin` pixels from every side
// (either winding). A degenerate polygon contains nothing. Directions are normalised before
// they are multiplied, so corners far out (1e300) do not overflow, and each side is measured
// from its corner nearer the point, so that a far corner's size does not drown the distance.
bool insideWithMargin(const Polygon& poly, double px, double py, double margin) {
    double sense = 0;
    for (int i = 0; i < poly.n && sense == 0; ++i) {
        const int j = (i + 1) % poly.n, k = (i + 2) % poly.n;
        const double ux = poly.x[j] - poly.x[i], uy = poly.y[j] - poly.y[i];
        const double vx = poly.x[k] - poly.x[j], vy = poly.y[k] - poly.y[j];
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        if (!(lu > 0 && lv > 0)) continue;
        const double turn = (ux / lu) * (vy / lv) - (uy / lu) * (vx / lv);
        if (turn > 1e-12) sense = 1;
        else if (turn < -1e-12) sense = -1;
    }
    if (sense == 0) return false;
    for (int i = 0; i < poly.n; ++i) {
        const int j = (i + 1) % poly.n;
        const double ex = poly.x[j] - poly.x[i], ey = poly.y[j] - poly.y[i];
        const double len = std::hypot(ex, ey);
        if (!(len > 0)) continue;  // a repeated corner
        const double fromI = std::max(std::fabs(px - poly.x[i]), std::fabs(py - poly.y[i]));
        const double fromJ = std::max(std::fabs(px - poly.x[j]), std::fabs(py - poly.y[j]));
        const int base = fromJ < fromI ? j : i;
        const double dist = sense * ((ex / len) * (py - poly.y[base]) - (ey / len) * (px - poly.x[base]));
        if (!(dist >= margin)) return false;
    }
    return true;
}

// One side of an outline in a temporary image, cut to the image first so that any finite
// coordinates draw.
void outlineSide(uint8_t* image, double x1, double y1, double x2, double y2, uint32_t colour) {
    if (!clipSegmentToBox(x1, y1, x2, y2, -2, -2, imageWidth(image) + 1, imageHeight(image) + 1)) return;
    drawLine(image, x1, y1, x2, y2, colour);
}

// The polygon cut to the box [x0, x1] x [y0, y1] (one edge of the box at a time).
Polygon clipToBox(const Polygon& poly, double x0, double y0, double x1, double y1) {
    Polygon cur = poly;
    for (int edge = 0; edge < 4; ++edge) {
        auto inside = [&](double px, double py) {
            switch (edge) {
            case 0: return px >= x0;
            case 1: return px <= x1;
            case 2: return py >= y0;
            default: return py <= y1;
            }
        };
        // Where the side from corner i to corner j meets the edge, measured from whichever
        // corner is nearer the edge (a far corner's size would drown the position).
        auto cross = [&](int i, int j, double& cx, double& cy) {
            const double edgeAt = edge == 0 ? x0 : edge == 1 ? x1 : edge == 2 ? y0 : y1;
            const bool vertical = edge < 2;
            if (std::fabs((vertical ? cur.x[i] : cur.y[i]) - edgeAt) >
                std::fabs((vertical ? cur.x[j] : cur.y[j]) - edgeAt))
                std::swap(i, j);
            const double ax = cur.x[i], ay = cur.y[i], bx = cur.x[j], by = cur.y[j];
            double t;
            switch (edge) {
            case 0: t = (x0 - ax) / (bx - ax); break;
            case 1: t = (x1 - ax) / (bx - ax); break;
            case 2: t = (y0 - ay) / (by - ay); break;
            default: t = (y1 - ay) / (by - ay); break;
            }
            cx = edge < 2 ? (edge == 0 ? x0 : x1) : ax + t * (bx - ax);
            cy = edge < 2 ? ay + t * (by - ay) : (edge == 2 ? y0 : y1);
        };
        Polygon next;
        for (int i = 0; i < cur.n; ++i) {
            const int j = (i + 1) % cur.n;
            const bool inI = inside(cur.x[i], cur.y[i]), inJ = inside(cur.x[j], cur.y[j]);
            double cx, cy;
            if (inI) next.add(cur.x[i], cur.y[i]);
            if (inI != inJ) {
                cross(i, j, cx, cy);
                next.add(cx, cy);
            }
        }
        cur = next;
        if (cur.n == 0) break;
    }
    return cur;
}

// How far inside its shape a seed pixel's centre must lie. Every outline is drawn within half a
// pixel of the true shape (a segment's pixel is its line's point rounded across the major axis, a
// circle's pixel lies within half a pixel of the curve), so a pixel whose centre is more than
// half a pixel inside every side is enclosed by the outline without being part of it: a fill
// started there cannot leak.
constexpr double kSeedMargin = 0.75;

// Whether the pixel of (sx, sy) can start the fill: in the image, not yet of the fill colour,
// and its centre kSeedMargin inside the shape (inside(x, y, margin) says so).
template <typename Inside>
bool seedUsable(const uint8_t* image, const Inside& inside, double sx, double sy, uint32_t fill) {
    if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
    const int ix = pixelIndex(sx), iy = pixelIndex(sy);
    if (ix < 0 || iy < 0 || ix >= imageWidth(image) || iy >= imageHeight(image)) return false;
    if (readPixel(image, ix, iy) == fill) return false;
    return inside(double(ix), double(iy), kSeedMargin);
}

// Flood-fills the shape whose outline is drawn in the image from the first usable seed: each
// point in turn (the rule's seed first), then the eight pixels round it. With no usable seed the
// shape has no inside apart from its outline, and nothing is filled.
template <typename Inside>
void fillFromSeeds(uint8_t* image, const Inside& inside, std::initializer_list<Point> seeds, uint32_t colour) {
    const uint32_t fill = pixelValue(colour, imageBytesPerPixel(image));
    for (const Point& seed : seeds) {
        if (seedUsable(image, inside, seed.x, seed.y, fill)) {
            floodFill(image, seed.x, seed.y, colour);
            return;
        }
        if (!std::isfinite(seed.x) || !std::isfinite(seed.y)) continue;
        const double px = pixelIndex(seed.x), py = pixelIndex(seed.y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (seedUsable(image, inside, px + dx, py + dy, fill)) {
                    floodFill(image, px + dx, py + dy, colour);
                    return;
                }
    }
}

// The test of fillFromSeeds for a convex polygon.
auto insidePolygon(const Polygon& poly) {
    return [&poly](double x, double y, double margin) { return insideWithMargin(poly, x, y, margin); };
}

// The middle of the polygon's part within the image (the mean of its corners), or NaN when
// nothing of it is there.
Point visibleMiddle(const uint8_t* image, const Polygon& shape) {
    const Polygon part = clipToBox(shape, 0, 0, imageWidth(image) - 1, imageHeight(image) - 1);
    if (part.n < 3) return at(NAN, NAN);
    double sx = 0, sy = 0;
    for (int i = 0; i < part.n; ++i) {
        sx += part.x[i] / part.n;
        sy += part.y[i] / part.n;
    }
    return at(sx, sy);
}

// The centre of the triangle's inscribed circle: the point farthest inside it.
Point incentre(const Point& a, const Point& b, const Point& c) {
    const double la = std::hypot(c.x - b.x, c.y - b.y), lb = std::hypot(c.x - a.x, c.y - a.y),
                 lc = std::hypot(b.x - a.x, b.y - a.y), sum = la + lb + lc;
    return at((la * a.x + lb * b.x + lc * c.x) / sum, (la * a.y + lb * b.y + lc * c.y) / sum);
}

int clampOpacity(int32_t opacity) { return std::clamp(opacity, 0, 255); }

// ---- Triangles --------------------------------------------------------------------------------

// Of the three pairs AB, AC, BC, the first whose rounded span along one axis is the largest:
// the span and the rounded lower coordinate of that pair.
void spanOf(double a, double b, double c, double& span, double& low) {
    const double spans[3] = {roundHalfEven(std::fabs(b - a)), roundHalfEven(std::fabs(c - a)),
                             roundHalfEven(std::fabs(c - b))};
    const double lows[3] = {std::min(a, b), std::min(a, c), std::min(b, c)};
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (spans[i] > spans[best]) best = i;
    span = spans[best];
    low = roundHalfEven(lows[best]);
}

Point midpoint(const Point& p, const Point& q) {
    Point m = p;
    m.x = (p.x + q.x) / 2;
    m.y = (p.y + q.y) / 2;
    return m;
}

bool onSameSide(const Point& p, const Point& q, const Point& s, const Point& t) {
    // Whether s and t lie strictly on the same side of the line through p and q.
    const double ex = q.x - p.x, ey = q.y - p.y;
    const double cs = ex * (s.y - p.y) - ey * (s.x - p.x);
    const double ct = ex * (t.y - p.y) - ey * (t.x - p.x);
    return (cs > 0 && ct > 0) || (cs < 0 && ct < 0);
}

// The seed of a triangle larger than the target, found from where its sides cross the border;
// sets `whole` when the triangle covers the target. (The seed is checked before use.)
void largeTriangleSeed(int wt, int ht, const Point (&v)[3], Point& seed, bool& whole) {
    whole = false;
    auto inside = [&](const Point& p) { return p.x > 0 && p.x < wt && p.y > 0 && p.y < ht; };
    for (int i = 0; i < 3; ++i) {
        if (!inside(v[i])) continue;
        // A vertex on the page: 40 pixels from it towards the middle of the opposite side.
        const Point m = midpoint(v[i == 0 ? 1 : 0], v[i == 2 ? 1 : 2]);
        const double d = 40;
        seed = PLX_ADVANCETOPOINT(&v[i], &m, &d);
        return;
    }
    // Sides AB, AC, BC and the vertex opposite each.
    const int sides[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
    Line lines[3];
    Point cross[3][2];
    int counts[3], total = 0;
    for (int s = 0; s < 3; ++s) {
        lines[s] = PLX_MAKELINE(&v[sides[s][0]], &v[sides[s][1]]);
        counts[s] = edgeCrossings(wt, ht, lines[s], cross[s][0], cross[s][1]);
        total += counts[s];
    }
    if (total == 6) {
        seed = at((v[0].x + v[1].x + v[2].x) * 0.3333, (v[0].y + v[1].y + v[2].y) * 0.3333);
        return;
    }
    if (total == 4) {
        // The two crossing sides share one vertex; 40 pixels from it towards the other two.
        const int quiet = counts[0] == 0 ? 0 : (counts[1] == 0 ? 1 : 2);
        const int shared = sides[quiet][2];
        const Point m = midpoint(v[sides[quiet][0]], v[sides[quiet][1]]);
        const double d = 40;
        seed = PLX_ADVANCETOPOINT(&v[shared], &m, &d);
        return;
    }
    if (total == 2) {
        // One side crosses: 2 pixels off the middle of its visible part, on the triangle's side.
        const int s = counts[0] ? 0 : (counts[1] ? 1 : 2);
        const Point& p1 = cross[s][0];
        const Point& p2 = cross[s][1];
        const Point m = at(double((int(p1.x) + int(p2.x)) / 2), double((int(p1.y) + int(p2.y)) / 2));
        const Line normal = PLX_MAKERIGHTANGLE(&m, &lines[s]);
        const double plus = 2, minus = -2;
        const Point c1 = PLX_ADVANCEONLINE(&m, &normal, &plus);
        const Point c2 = PLX_ADVANCEONLINE(&m, &normal, &minus);
        const Point& opposite = v[sides[s][2]];
        seed = PLX_LINEISBETWEEN(&lines[s], &c1, &opposite) == 0 ? c1 : c2;
        return;
    }
    // No side crosses: the triangle holds the whole target, or (the centre being outside it)
    // none of it - unless a side passes a corner too closely for its crossings to be counted.
    // So the whole target is filled only when its corner pixels lie inside too; otherwise the
    // seed is left to the checks below (which find the part that shows, or none).
    seed = at(NAN, NAN);
    const Point centre = at(double(wt / 2), double(ht / 2));
    for (int s = 0; s < 3; ++s)
        if (!onSameSide(v[sides[s][0]], v[sides[s][1]], centre, v[sides[s][2]])) return;
    Polygon shape;
    for (const Point& p : v) shape.add(p.x, p.y);
    for (double x : {0.0, wt - 1.0})
        for (double y : {0.0, ht - 1.0})
            if (!insideWithMargin(shape, x, y, -0.5)) return;
    whole = true;
}

}  // namespace

int edgeCrossings(int wt, int ht, const Line& line, Point& p1, Point& p2) {
    Point found[4];
    int n = 0;
    auto keep = [&](double x, double y) {
        if (n < 4) found[n++] = at(x, y);
    };
    const double x = line.x, y = line.y, dx = line.dx, dy = line.dy;
    if (dx != 0) {
        const double left = roundHalfEven(y - dy * x / dx);
        const double right = roundHalfEven(y + (wt - x) * dy / dx);
        if (left >= 1 && left <= ht - 1) keep(0, left);
        if (right >= 1 && right <= ht - 1) keep(wt, right);
    }
    if (dy != 0) {
        const double top = roundHalfEven(x - dx * y / dy);
        const double bottom = roundHalfEven(x + (ht - y) * dx / dy);
        if (top >= 1 && top <= wt - 1) keep(top, 0);
        if (bottom >= 1 && bottom <= wt - 1) keep(bottom, ht);
    }
    if (n < 2) return 0;
    p1.x = found[0].x;
    p1.y = found[0].y;
    p2.x = found[1].x;
    p2.y = found[1].y;
    return 2;
}

int32_t fillTriangle(uint8_t* target, const Point& a, const Point& b, const Point& c,
                     uint32_t colour, int32_t opacity) {
    if (isUndefined(a) || isUndefined(b) || isUndefined(c)) return kUndefinedCode;
    opacity = clampOpacity(opacity == -1 ? 255 : opacity);
    const TargetInfo info = targetInfo(target);
    const int wt = info.width, ht = info.height;
    if (opacity == 0 || wt <= 0 || ht <= 0) return 0;
    if (!finitePoint(a) || !finitePoint(b) || !finitePoint(c)) return 0;
    if (figureRecording(target)) {
        const double xs[3] = {a.x, b.x, c.x}, ys[3] = {a.y, b.y, c.y};
        recordPolygon(xs, ys, 3, colour, opacity);
    }

    double w, h, x0, y0;
    spanOf(a.x, b.x, c.x, w, x0);
    spanOf(a.y, b.y, c.y, h, y0);
    // The triangle's box fits in the target: an image of the box, one pixel wider and taller
    // than it. On a target at the image size limit that image may be refused; the triangle is
    // then filled as a large one, in an image of the target's size.
    const bool boxFits = wt >= w && ht >= h;
    TempImage temp(boxFits ? int(w) + 1 : 0, boxFits ? int(h) + 1 : 0, info.bytesPerPixel);
    if (temp.image) {
        outlineSide(temp.image, a.x - x0, a.y - y0, b.x - x0, b.y - y0, colour);
        outlineSide(temp.image, a.x - x0, a.y - y0, c.x - x0, c.y - y0, colour);
        outlineSide(temp.image, c.x - x0, c.y - y0, b.x - x0, b.y - y0, colour);
        Polygon shape;  // in the image
        shape.add(a.x - x0, a.y - y0);
        shape.add(b.x - x0, b.y - y0);
        shape.add(c.x - x0, c.y - y0);
        const Point seed = at((a.x + b.x + c.x) * 0.3333 - x0, (a.y + b.y + c.y) * 0.3333 - y0);
        const Point deepest = incentre(at(shape.x[0], shape.y[0]), at(shape.x[1], shape.y[1]),
                                       at(shape.x[2], shape.y[2]));
        fillFromSeeds(temp.image, insidePolygon(shape), {seed, deepest}, colour);
        blit(target, x0, y0, temp.image, BlitMode::Alpha, opacity);
        return 0;
    }

    // Larger than the target: an image of the whole target, blitted at (0, 0), unless no part
    // of the triangle shows.
    Polygon shape;
    shape.add(a.x, a.y);
    shape.add(b.x, b.y);
    shape.add(c.x, c.y);
    if (clipToBox(shape, 0, 0, wt - 1, ht - 1).n < 3) return 0;
    const Point v[3] = {a, b, c};
    Point seed;
    bool whole;
    largeTriangleSeed(wt, ht, v, seed, whole);
    temp.image = createImage(wt, ht, info.bytesPerPixel);  // (the box image was not made)
    if (!temp.image) return 0;
    if (whole) {
        drawLine(temp.image, 0, 0, wt - 1, ht - 1, colour, LineKind::FilledBox);
    } else {
        // All three sides, so that the visible part is closed whichever of them cross the page.
        outlineSide(temp.image, a.x, a.y, b.x, b.y, colour);
        outlineSide(temp.image, a.x, a.y, c.x, c.y, colour);
        outlineSide(temp.image, c.x, c.y, b.x, b.y, colour);
        fillFromSeeds(temp.image, insidePolygon(shape), {seed, visibleMiddle(temp.image, shape), incentre(a, b, c)},
                      colour);
    }
    blit(target, 0, 0, temp.image, BlitMode::Alpha, opacity);
    return 0;
}

// ---- Discs and sectors --------------------------------------------------------------------------

namespace {

// Sets the pixels of the image whose centres lie inside the disc or sector about (cx, cy),
// row by row: used where the image shows only part of a shape too large for the target.
void fillDiscRows(uint8_t* image, double cx, double cy, double r, bool disc, const ArcFilter& sector,
                  uint32_t colour) {
    const int w = imageWidth(image), h = imageHeight(image), bpp = imageBytesPerPixel(image);
    const uint32_t value = pixelValue(colour, bpp);
    for (int j = 0; j < h; ++j) {
        const double dy = j - cy, reach2 = r * r - dy * dy;
        if (!(reach2 >= 0)) continue;
        const double reach = std::sqrt(reach2);
        const double first = std::max(0.0, std::ceil(cx - reach));
        const double last = std::min(double(w - 1), std::floor(cx + reach));
        if (!(first <= last)) continue;
        uint8_t* row = imageRow(image, j);
        for (int i = int(first); i <= int(last); ++i) {
            if (!disc && !sector.contains(i - cx, -dy)) continue;
            uint8_t* p = row + size_t(i) * bpp;
            if (bpp == 1) p[0] = uint8_t(value);
            else if (bpp == 2) { p[0] = uint8_t(value); p[1] = uint8_t(value >> 8); }
            else { p[0] = uint8_t(value); p[1] = uint8_t(value >> 8); p[2] = uint8_t(value >> 16); p[3] = 0; }
        }
    }
}

// The outline of the disc or sector about (cx, cy) in the image.
void drawDiscOutline(uint8_t* image, double cx, double cy, double r, bool disc, double start,
                     double end, uint32_t colour) {
    if (disc) {
        drawCircle(image, cx, cy, r, colour);
        return;
    }
    drawCircle(image, cx, cy, r, colour, start, end);
    outlineSide(image, cx, cy, cx + r * std::cos(start), cy - r * std::sin(start), colour);
    outlineSide(image, cx, cy, cx + r * std::cos(end), cy - r * std::sin(end), colour);
}

// Brings a negative angle into [0, 2π).
double positiveAngle(double a) {
    if (!(a < 0)) return a;
    a = std::fmod(a, kTwoPi) + kTwoPi;
    return a >= kTwoPi ? a - kTwoPi : a;
}

// The angle a sector sweeps counter-clockwise from `start` to `end`, in [0, 2π) (through angle
// 0 when end < start).
double sectorSweep(double start, double end) {
    const double sweep = std::fmod(end - start, kTwoPi);
    return sweep < 0 ? sweep + kTwoPi : sweep;
}

// The disc, or the sector from `start` to `end`, of radius r about (cx, cy), as the test of
// fillFromSeeds: a point is inside by a margin when it is that far inside the circle and, for a
// sector, within its angles and that far from both of its radii.
struct SectorShape {
    double cx, cy, r;
    bool disc;
    double start, end;
    ArcFilter arc;

    SectorShape(double cx, double cy, double r, bool disc, double start, double end)
        : cx(cx), cy(cy), r(r), disc(disc), start(start), end(end), arc(start, end) {}

    bool operator()(double x, double y, double margin) const {
        const double u = x - cx, v = cy - y, d = std::hypot(u, v);  // v upward
        if (!(d <= r - margin)) return false;
        if (disc) return true;
        if (!arc.contains(u, v)) return false;
        return radiusDistance(start, u, v, d) >= margin && radiusDistance(end, u, v, d) >= margin;
    }

    // The distance of (u, v) from the radius at angle a (a ray from the centre).
    static double radiusDistance(double a, double u, double v, double d) {
        const double along = u * std::cos(a) + v * std::sin(a);
        return along > 0 ? std::fabs(u * std::sin(a) - v * std::cos(a)) : d;
    }

    // The point deepest inside: the centre of a disc; for a sector the centre of the largest
    // circle in the corner between its radii (at most a right angle) that touches the arc.
    Point deepest() const {
        if (disc) return at(cx, cy);
        const double sweep = sectorSweep(start, end), mid = start + sweep / 2;
        const double t = r / (1 + std::sin(std::min(sweep / 2, kPi / 2)));
        return at(cx + t * std::cos(mid), cy - t * std::sin(mid));
    }
};

}  // namespace

int32_t fillCircle(uint8_t* target, Circle& circle, uint32_t colour, int32_t opacity) {
    if (isUndefined(circle)) return kUndefinedCode;
    const bool disc = circle.startAngle == 0.0 && circle.endAngle == 0.0;
    if (!disc) {
        circle.startAngle = positiveAngle(circle.startAngle);
        circle.endAngle = positiveAngle(circle.endAngle);
    }
    opacity = clampOpacity(opacity);
    const TargetInfo info = targetInfo(target);
    const int wt = info.width, ht = info.height;
    const double r = circle.radius, start = circle.startAngle, end = circle.endAngle;
    // A sector of a full turn or more (angles beyond 2π) is the whole disc, as its arc is.
    const bool whole = disc || ArcFilter(start, end).whole;
    if (opacity == 0 || wt <= 0 || ht <= 0) return 0;
    if (!std::isfinite(circle.x) || !std::isfinite(circle.y) || !std::isfinite(r)) return 0;
    const double size = roundHalfEven(2 * r + 1);
    if (!(size >= 1)) return 0;
    if (figureRecording(target)) recordSector(circle.x, circle.y, r, start, end, whole, colour, opacity);

    // The seed: the centre of a disc; half way out along a sector's bisector, which for angles
    // in [0, 2π) is their mean, turned by π when the sector passes angle 0.
    const double mid = start + sectorSweep(start, end) / 2;
    const double seedX = whole ? 0 : r / 2 * std::cos(mid), seedY = whole ? 0 : -r / 2 * std::sin(mid);

    if (size <= wt && size <= ht) {
        TempImage temp{int(size), int(size), info.bytesPerPixel};
        if (!temp.image) return 0;
        drawDiscOutline(temp.image, r, r, r, whole, start, end, colour);
        const SectorShape shape(r, r, r, whole, start, end);
        fillFromSeeds(temp.image, shape, {at(r + seedX, r + seedY), shape.deepest()}, colour);
        blit(target, circle.x - r, circle.y - r, temp.image, BlitMode::Alpha, opacity);
        return 0;
    }

    // Larger than the target: an image of the visible part of the box only, filled row by row.
    const double left = std::floor(circle.x - r + 0.5), top = std::floor(circle.y - r + 0.5);
    const double x0 = std::max(0.0, left), y0 = std::max(0.0, top);
    const double x1 = std::min(double(wt - 1), left + size - 1), y1 = std::min(double(ht - 1), top + size - 1);
    if (!(x0 <= x1 && y0 <= y1)) return 0;
    TempImage temp(int(x1 - x0) + 1, int(y1 - y0) + 1, info.bytesPerPixel);
    if (!temp.image) return 0;
    const double cx = left + r - x0, cy = top + r - y0;  // the centre in the image
    drawDiscOutline(temp.image, cx, cy, r, whole, start, end, colour);
    fillDiscRows(temp.image, cx, cy, r, whole, ArcFilter(start, end), colour);
    blit(target, x0, y0, temp.image, BlitMode::Alpha, opacity);
    return 0;
}

// ---- Rectangles -------------------------------------------------------------------------------

int32_t fillRectangle(uint8_t* target, const Point& a, const Point& b, double height,
                      uint32_t colour, int32_t opacity) {
    if (isUndefined(a) || isUndefined(b)) return kUndefinedCode;
    opacity = clampOpacity(opacity);
    const TargetInfo info = targetInfo(target);
    const int wt = info.width, ht = info.height;
    if (opacity == 0 || wt <= 0 || ht <= 0) return 0;
    Point c = a, d = b;  // over a and over b
    // A and B at one place give no rectangle.
    if (PLX_RECTOVER(&a, &b, &height, &c, &d) != 0) return 0;
    if (!finitePoint(a) || !finitePoint(b) || !finitePoint(c) || !finitePoint(d)) return 0;
    if (figureRecording(target)) {
        const double xs[4] = {a.x, b.x, d.x, c.x}, ys[4] = {a.y, b.y, d.y, c.y};
        recordPolygon(xs, ys, 4, colour, opacity);
    }

    const double x0 = roundHalfEven(std::min({a.x, b.x, c.x, d.x}));
    const double x1 = roundHalfEven(std::max({a.x, b.x, c.x, d.x}));
    const double y0 = roundHalfEven(std::min({a.y, b.y, c.y, d.y}));
    const double y1 = roundHalfEven(std::max({a.y, b.y, c.y, d.y}));
    // The image covers the box, or only its visible part when the box does not fit the target.
    const bool fits = x1 - x0 + 1 <= wt && y1 - y0 + 1 <= ht;
    const double ix0 = fits ? x0 : std::max(0.0, x0), iy0 = fits ? y0 : std::max(0.0, y0);
    const double ix1 = fits ? x1 : std::min(double(wt - 1), x1);
    const double iy1 = fits ? y1 : std::min(double(ht - 1), y1);
    if (!(ix0 <= ix1 && iy0 <= iy1)) return 0;
    TempImage temp(int(ix1 - ix0) + 1, int(iy1 - iy0) + 1, info.bytesPerPixel);
    if (!temp.image) return 0;
    auto side = [&](const Point& p, const Point& q) {
        outlineSide(temp.image, p.x - ix0, p.y - iy0, q.x - ix0, q.y - iy0, colour);
    };
    side(a, b);
    side(a, c);
    side(b, d);
    side(c, d);
    // The seed is the middle of A and D, which is also the point deepest inside the rectangle.
    const Point seed = at((a.x + d.x) / 2 - ix0, (a.y + d.y) / 2 - iy0);
    Polygon shape;
    shape.add(a.x - ix0, a.y - iy0);
    shape.add(b.x - ix0, b.y - iy0);
    shape.add(d.x - ix0, d.y - iy0);
    shape.add(c.x - ix0, c.y - iy0);
    fillFromSeeds(temp.image, insidePolygon(shape), {seed, visibleMiddle(temp.image, shape)}, colour);
    blit(target, ix0, iy0, temp.image, BlitMode::Alpha, opacity);
    return 0;
}

// ---- Exported ---------------------------------------------------------------------------------

PLX_API int32_t PLXD_FILLTRIANGLE(uint8_t** target, const Point* a, const Point* b, const Point* c,
                                  const uint32_t* colour, int32_t* opacity) {
    if (!allGiven(a, b, c, colour, opacity)) return kBadArgument;
    PLX_GUARD_BEGIN
    if (isUndefined(*a) || isUndefined(*b) || isUndefined(*c)) return kUndefinedCode;
    if (*opacity == -1) *opacity = 255;
    return fillTriangle(screenOr(target), *a, *b, *c, *colour, *opacity);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_FILLCIRCLE(uint8_t** target, Circle* circle, const uint32_t* colour,
                                const int32_t* opacity) {
    if (!allGiven(circle, colour, opacity)) return kBadArgument;
    PLX_GUARD_BEGIN
    return fillCircle(screenOr(target), *circle, *colour, *opacity);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_FILLRECT(uint8_t** target, const Point* a, const Point* b, const double* height,
                              const uint32_t* colour, const int32_t* opacity) {
    if (!allGiven(a, b, height, colour, opacity)) return kBadArgument;
    PLX_GUARD_BEGIN
    return fillRectangle(screenOr(target), *a, *b, *height, *colour, *opacity);
    PLX_GUARD_END(kBadArgument)
}
