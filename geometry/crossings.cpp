// crossings.cpp - crossings of lines and circles, the quadratic solver, the orderings of two
// crossings and the betweenness tests.
//
// The order of two crossings is part of what a script sees (it names them in that order):
// a line meets its first crossing first when travelling in its sense; of two circle crossings
// the first lies on the right-hand (clockwise on screen) side of the way from the first centre
// to the second. Parallel lines cross in a defined far point coloured 0xFF00FF. Formulas are
// evaluated on values rescaled by powers of two when they are far from 1, which changes no bit
// of an ordinary result and keeps extreme ones from overflowing.
#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/geometry.h"
#include "geometry/numeric.h"
#include "base/exported.h"

using geo::finite2;
using geo::tameDirection;

namespace {

constexpr double kTangencyTolerance = 1e-6;  // |distance from the centre - radius|
constexpr double kOnLineTolerance = 0.5;     // a point this close to a line lies on it
constexpr double kAxisTolerance = 1.0;       // a segment this close to an axis runs along it
constexpr double kFarFactor = 1e280;         // how many directions out the far point lies
constexpr uint32_t kFarColour = 0xFF00FF;

// The "crossing" of parallel lines: far out along l1 in its sense.
Point farPoint(const Line& l1)
{
    return Point{l1.x + kFarFactor * l1.dx, l1.y + kFarFactor * l1.dy, kFarColour, 0, 0};
}

// True when a·b <= 0, decided by signs so that products too small or too large for doubles
// still count by their true sign.
bool productNotPositive(double a, double b)
{
    return a == 0.0 || b == 0.0 || (a < 0.0) != (b < 0.0);
}

// The roots of qa·t² + qb·t + qc = 0 as PLX_SOLVEEQUATION2 gives them. r1 is always the root
// (-qb + √D) / 2qa and r2 the root (-qb - √D) / 2qa; the one whose numerator would cancel is
// taken from the product of the roots, qc / qa, instead.
int32_t solveQuadratic(double qa, double qb, double qc, double& r1, double& r2)
{
    if (qa == 0.0)  // not a quadratic: no roots are reported
        return 0;
    double big = std::fmax(std::fabs(qa), std::fmax(std::fabs(qb), std::fabs(qc)));
    int e = geo::rescaleExponent(big, 256);
    if (e != 0) {
        qa = std::ldexp(qa, e);
        qb = std::ldexp(qb, e);
        qc = std::ldexp(qc, e);
    }
    double d = qb * qb - 4.0 * qa * qc;
    if (!(d >= 0.0))
        return 0;
    if (d == 0.0) {
        double t = -qb / (2.0 * qa);
        if (!std::isfinite(t))
            return 0;
        r1 = t;
        return 1;
    }
    double s = std::sqrt(d);
    double plus, minus;
    if (qb >= 0.0) {
        double q = -(qb + s) / 2.0;
        minus = q / qa;
        plus = qc / q;
    } else {
        double q = (-qb + s) / 2.0;
        plus = q / qa;
        minus = qc / q;
    }
    if (!finite2(plus, minus))
        return 0;
    r1 = plus;
    r2 = minus;
    return 2;
}

// The counter-clockwise turn, seen from c, from the way toward p to the way toward q.
double turnAbout(const Point& c, const Point& p, const Point& q)
{
    double pdx, pdy, qdx, qdy;
    geo::directionBetween(c.x, c.y, p.x, p.y, pdx, pdy);
    geo::directionBetween(c.x, c.y, q.x, q.y, qdx, qdy);
    return geo::turnBetween(geo::directionAngle(pdx, pdy), geo::directionAngle(qdx, qdy));
}

// Common start of the ordering routines: -2 when both are undefined, -1 when one is (the
// defined one is moved first), 1 when both are defined and the ordering goes on.
template <typename T>
int32_t orderUndefined(T& a, T& b)
{
    if (isUndefined(a)) {
        if (isUndefined(b))
            return -2;
        std::swap(a, b);
        return -1;
    }
    return isUndefined(b) ? -1 : 1;
}

bool strictlyBetween(double v, double a, double b) { return (a < v && v < b) || (b < v && v < a); }

}  // namespace

Point PLX_LINECROSS(const Line* l1, const Line* l2)
{
    if (!allGiven(l1, l2))
        return undefinedPoint();
    if (isUndefined(*l1) || isUndefined(*l2))
        return undefinedPoint();
    double d1x = l1->dx, d1y = l1->dy, d2x = l2->dx, d2y = l2->dy;
    tameDirection(d1x, d1y, 256);
    tameDirection(d2x, d2y, 256);
    double det = d1y * d2x - d2y * d1x;
    if (det == 0.0)  // parallel or identical
        return farPoint(*l1);
    double t = ((l1->x - l2->x) * d1y + (l2->y - l1->y) * d1x) / det;
    Point p{l2->x + t * d2x, l2->y + t * d2y, l1->colour, l1->width, 0};
    // So nearly parallel that the crossing lies beyond the doubles: as parallel.
    return finite2(p.x, p.y) ? p : farPoint(*l1);
}

// A line without direction crosses nothing.
int32_t PLX_LINECIRCLECROSS(const Line* l, const Circle* k, Point* p1, Point* p2)
{
    if (!allGiven(l, k, p1, p2))
        return kBadArgument;
    const Line line = *l;
    const Circle circle = *k;
    auto reset = [&] {
        p1->x = p1->y = p2->x = p2->y = UNDEFINED;
        return 0;
    };
    reset();
    p1->colour = p2->colour = line.colour;
    p1->width = p2->width = line.width;
    if (isUndefined(circle) || isUndefined(line) || (line.dx == 0.0 && line.dy == 0.0))
        return 0;

    Line tamed = line;
    tameDirection(tamed.dx, tamed.dy, 200);
    // Tangent: the foot of the perpendicular from the centre lies on the circle.
    Point centre{circle.x, circle.y, 0, 0, 0};
    Line perpendicular = PLX_MAKERIGHTANGLE(&centre, &tamed);
    Point foot = PLX_LINECROSS(&perpendicular, &tamed);
    if (std::fabs(PLX_DISTANCE(&centre, &foot) - circle.radius) < kTangencyTolerance) {
        *p1 = foot;
        *p2 = foot;
        return 1;
    }

    // Crossings at anchor + t·direction, t = (p ± s) / n, in lengths scaled by 2^e.
    double ux = circle.x - line.x, uy = circle.y - line.y, r = circle.radius;
    double big = std::fmax(std::fmax(std::fabs(ux), std::fabs(uy)), std::fabs(r));
    int e = geo::rescaleExponent(big, 200);
    if (e != 0) {
        ux = std::ldexp(ux, e);
        uy = std::ldexp(uy, e);
        r = std::ldexp(r, e);
    }
    double dx = tamed.dx, dy = tamed.dy;
    double p = ux * dx + uy * dy;
    double q = uy * dx - ux * dy;
    double n = dx * dx + dy * dy;
    double disc = r * r * n - q * q;
    if (!(disc >= 0.0))
        return 0;
    double s = std::sqrt(disc);
    double t1 = std::ldexp((p + s) / n, -e), t2 = std::ldexp((p - s) / n, -e);
    p1->x = line.x + t1 * dx;
    p1->y = line.y + t1 * dy;
    p2->x = line.x + t2 * dx;
    p2->y = line.y + t2 * dy;
    if (!finite2(p1->x, p1->y) || !finite2(p2->x, p2->y))
        return reset();
    PLX_SETFIRST(p1, p2, &line);
    return 2;
}

int32_t PLX_SOLVEEQUATION2(const double* qa, const double* qb, const double* qc, double* r1,
                           double* r2)
{
    if (!allGiven(qa, qb, qc, r1, r2))
        return kBadArgument;
    double a = *qa, b = *qb, c = *qc, root1 = 0.0, root2 = 0.0;
    int32_t count = solveQuadratic(a, b, c, root1, root2);
    if (count >= 1)
        *r1 = root1;
    if (count == 2)
        *r2 = root2;
    return count;
}

// Concentric circles (equal radii included) have no crossing points to name: count 0.
int32_t PLX_CIRCLECROSS(const Circle* k1, const Circle* k2, Point* p1, Point* p2)
{
    if (!allGiven(k1, k2, p1, p2))
        return kBadArgument;
    const Circle c1 = *k1, c2 = *k2;
    auto reset = [&] {
        p1->x = p1->y = p2->x = p2->y = UNDEFINED;
        return 0;
    };
    reset();
    p1->width = p2->width = 0;
    if (isUndefined(c1) || isUndefined(c2))
        return 0;

    // Work from the first centre, in lengths scaled by 2^e; the common chord is
    // 2·dx·x + 2·dy·y = k. The coordinate along the larger of dx, dy is eliminated so that the
    // division by it is well conditioned (and never by zero).
    double dx = c2.x - c1.x, dy = c2.y - c1.y, r1 = c1.radius, r2 = c2.radius;
    if (!finite2(dx, dy) || (dx == 0.0 && dy == 0.0))
        return 0;
    double big = std::fmax(std::fmax(std::fabs(dx), std::fabs(dy)),
                           std::fmax(std::fabs(r1), std::fabs(r2)));
    int e = geo::rescaleExponent(big, 100);
    if (e != 0) {
        dx = std::ldexp(dx, e);
        dy = std::ldexp(dy, e);
        r1 = std::ldexp(r1, e);
        r2 = std::ldexp(r2, e);
    }
    double k = r1 * r1 - r2 * r2 + dx * dx + dy * dy;
    double qa = dx * dx + dy * dy;
    bool solveForY = std::fabs(dx) >= std::fabs(dy);
    double along = solveForY ? dx : dy;   // the eliminated coordinate's factor
    double across = solveForY ? dy : dx;  // the solved coordinate's factor
    double qb = -across * k;
    double qc = k * k / 4.0 - along * along * r1 * r1;
    double root[2] = {0.0, 0.0};
    int32_t count = solveQuadratic(qa, qb, qc, root[0], root[1]);
    if (count == 0)
        return 0;

    Point* out[2] = {p1, p2};
    for (int i = 0; i < count; ++i) {
        double solved = root[i];
        double other = (k - 2.0 * across * solved) / (2.0 * along);
        double x = solveForY ? other : solved, y = solveForY ? solved : other;
        out[i]->x = c1.x + std::ldexp(x, -e);
        out[i]->y = c1.y + std::ldexp(y, -e);
        out[i]->colour = c1.colour;
        out[i]->width = int16_t(c1.width);
        if (!finite2(out[i]->x, out[i]->y))
            return reset();
    }
    if (count == 1) {  // touching
        *p2 = *p1;
        return 1;
    }
    Point centre1{c1.x, c1.y, 0, 0, 0}, centre2{c2.x, c2.y, 0, 0, 0};
    if (turnAbout(centre1, *p1, centre2) > kPi)
        std::swap(*p1, *p2);
    return 2;
}

int32_t PLX_SETFIRST(Point* a, Point* b, const Line* l)
{
    if (!allGiven(a, b, l))
        return kBadArgument;
    int32_t code = orderUndefined(*a, *b);
    if (code != 1)
        return code;
    double mdx, mdy;
    geo::directionBetween(a->x, a->y, b->x, b->y, mdx, mdy);
    if (productNotPositive(mdx, l->dx) && productNotPositive(mdy, l->dy))
        std::swap(*a, *b);
    return 0;
}

int32_t PLX_SETFIRSTANGLE(Point* a, Point* b, const Line* l)
{
    if (!allGiven(a, b, l))
        return kBadArgument;
    int32_t code = orderUndefined(*a, *b);
    if (code != 1)
        return code;
    double a0 = geo::directionAngle(l->dx, l->dy);
    double dx, dy;
    geo::directionBetween(l->x, l->y, a->x, a->y, dx, dy);
    double a1 = geo::directionAngle(dx, dy);
    geo::directionBetween(l->x, l->y, b->x, b->y, dx, dy);
    double a2 = geo::directionAngle(dx, dy);
    if (a1 < a0)
        a1 += kTwoPi;
    if (a2 < a0)
        a2 += kTwoPi;
    if (a1 > a2)
        std::swap(*a, *b);
    return 0;
}

int32_t PLX_SETSMALLERANGLE(Line* l1, Line* l2)
{
    if (!allGiven(l1, l2))
        return kBadArgument;
    int32_t code = orderUndefined(*l1, *l2);
    if (code != 1)
        return code;
    if (PLX_ANGLE(l1, l2) > kPi)
        std::swap(*l1, *l2);
    return 0;
}

int32_t PLX_ISBETWEEN(const Point* a, const Point* b, const Point* z)
{
    if (!allGiven(a, b, z))
        return kBadArgument;
    if (isUndefined(*a) || isUndefined(*b) || isUndefined(*z))
        return kUndefinedCode;
    bool yIn = strictlyBetween(b->y, a->y, z->y);
    bool xIn = strictlyBetween(b->x, a->x, z->x);
    double wide = std::fabs(a->x - z->x), high = std::fabs(a->y - z->y);
    bool in;
    if (wide < kAxisTolerance && high > kAxisTolerance)  // nearly vertical: only y counts
        in = yIn;
    else if (high < kAxisTolerance && wide > kAxisTolerance)  // nearly horizontal: only x
        in = xIn;
    else
        in = yIn && xIn;
    return in ? -1 : 0;
}

int32_t PLX_LINEISBETWEEN(const Line* l, const Point* a, const Point* b)
{
    if (!allGiven(l, a, b))
        return kBadArgument;
    if (isUndefined(*l) || isUndefined(*a) || isUndefined(*b))
        return kUndefinedCode;
    int32_t n = 0;
    if (PLX_LINEDISTANCE(a, l) < kOnLineTolerance)
        n = 1;
    if (PLX_LINEDISTANCE(b, l) < kOnLineTolerance)
        n += 2;
    if (n != 0)
        return n;
    Line ab = PLX_MAKELINE(a, b);
    Point x = PLX_LINECROSS(l, &ab);
    return PLX_ISBETWEEN(a, &x, b);
}
