// lines.cpp - lines from points and angles, moves and turns of points, distances, direction
// angles, arcs and their end points, the rectangle over a segment, and the two forms of a line.
//
// Pixels with y downward; a direction angle a is the vector (cos a, -sin a), so angles turn
// counter-clockwise on the screen. Every routine tests its object arguments for UNDEFINED
// first. On finite input no result carries NaN or infinity: a result that cannot be expressed
// in doubles comes back undefined (for a distance: UNDEFINED, i.e. farther than anything).
#include <cmath>
#include <utility>

#include "base/settings.h"
#include "geometry/geometry.h"
#include "geometry/numeric.h"
#include "base/exported.h"

using geo::finite2;

namespace {

// p moved by d along the vector (vx, vy) of length len > 0, with p's attributes. When len is
// so small that d / len overflows, the vector is made a unit vector first.
Point moveAlong(const Point& p, double vx, double vy, double len, double d)
{
    double k = d / len;
    Point r = p;
    r.x = p.x + k * vx;
    r.y = p.y + k * vy;
    if (finite2(r.x, r.y))
        return r;
    r.x = p.x + d * (vx / len);
    r.y = p.y + d * (vy / len);
    return finite2(r.x, r.y) ? r : undefinedPoint();
}

Line polarLine(const Point& p, double a)
{
    Line l{p.x, p.y, 100.0 * std::cos(a), -100.0 * std::sin(a), p.colour, settings.lineStyle(),
           settings.penWidth()};
    return finite2(l.dx, l.dy) && finite2(l.x, l.y) ? l : undefinedLine();
}

// An arc angle brought into [0, 2π] by whole turns; exactly 2π stays. Far-out angles are
// reduced with fmod first so the turn-by-turn loops stay short.
double normaliseArcAngle(double a)
{
    if (std::fabs(a) > 64.0 * kTwoPi)
        a = std::fmod(a, kTwoPi);
    while (a < 0.0)
        a += kTwoPi;
    while (a > kTwoPi)
        a -= kTwoPi;
    return a + 0.0;  // no negative zero
}

}  // namespace

Line PLX_MAKELINE(const Point* p1, const Point* p2)
{
    if (!allGiven(p1, p2))
        return undefinedLine();
    if (isUndefined(*p1) || isUndefined(*p2))
        return undefinedLine();
    Line l{p1->x, p1->y, 0.0, 0.0, p1->colour, settings.lineStyle(), settings.penWidth()};
    geo::directionBetween(p1->x, p1->y, p2->x, p2->y, l.dx, l.dy);
    return finite2(l.dx, l.dy) && finite2(l.x, l.y) ? l : undefinedLine();
}

Line PLX_MAKELINEPOLAR(const Point* p, const double* a)
{
    if (!allGiven(p, a))
        return undefinedLine();
    if (isUndefined(*p))
        return undefinedLine();
    return polarLine(*p, *a);
}

Line PLX_MAKERIGHTANGLE(const Point* p, const Line* l)
{
    if (!allGiven(p, l))
        return undefinedLine();
    if (isUndefined(*p) || isUndefined(*l))
        return undefinedLine();
    return Line{p->x, p->y, -l->dy, l->dx, l->colour, l->style, l->width};
}

Line PLX_MAKEANGLE(const Point* p, const Line* l, const double* a)
{
    if (!allGiven(p, l, a))
        return undefinedLine();
    if (isUndefined(*p) || isUndefined(*l))
        return undefinedLine();
    return polarLine(*p, geo::directionAngle(l->dx, l->dy) + *a);
}

// A line without direction gives no way to go: the point stays where it is.
Point PLX_ADVANCEONLINE(const Point* p, const Line* l, const double* d)
{
    if (!allGiven(p, l, d))
        return undefinedPoint();
    if (isUndefined(*p) || isUndefined(*l))
        return undefinedPoint();
    double vx = l->dx, vy = l->dy;
    if (vx == 0.0 && vy == 0.0)
        return *p;
    geo::tameDirection(vx, vy, 500);
    return moveAlong(*p, vx, vy, std::sqrt(vx * vx + vy * vy), *d);
}

Point PLX_ADVANCETOPOINT(const Point* p, const Point* q, const double* d)
{
    if (!allGiven(p, q, d))
        return undefinedPoint();
    if (isUndefined(*p) || isUndefined(*q))
        return undefinedPoint();
    if (p->x == q->x && p->y == q->y)
        return undefinedPoint();
    double vx, vy;
    geo::directionBetween(p->x, p->y, q->x, q->y, vx, vy);
    geo::tameDirection(vx, vy, 500);
    return moveAlong(*p, vx, vy, std::sqrt(vx * vx + vy * vy), *d);
}

Point PLX_ROTATEPOINT(const Point* p, const Point* z, const double* a)
{
    if (!allGiven(p, z, a))
        return undefinedPoint();
    if (isUndefined(*p) || isUndefined(*z))
        return undefinedPoint();
    double ux = p->x - z->x, uy = p->y - z->y;
    double co = std::cos(*a), si = std::sin(*a);
    Point r = *p;
    r.x = z->x + co * ux + si * uy;
    r.y = z->y + co * uy - si * ux;
    return finite2(r.x, r.y) ? r : undefinedPoint();
}

double PLX_DISTANCE(const Point* p, const Point* q)
{
    if (!allGiven(p, q))
        return 0.0;
    if (isUndefined(*p) || isUndefined(*q))
        return 0.0;
    double d = geo::length(q->x - p->x, q->y - p->y);
    if (std::isfinite(d))
        return d;
    d = 2.0 * geo::length(q->x * 0.5 - p->x * 0.5, q->y * 0.5 - p->y * 0.5);
    return std::isfinite(d) ? d : UNDEFINED;
}

// A line without direction is its anchor alone: the distance to the anchor.
double PLX_LINEDISTANCE(const Point* p, const Line* l)
{
    if (!allGiven(p, l))
        return 0.0;
    if (isUndefined(*p) || isUndefined(*l))
        return 0.0;
    double dx = l->dx, dy = l->dy;
    if (dx == 0.0 && dy == 0.0) {
        Point anchor{l->x, l->y, 0, 0, 0};
        return PLX_DISTANCE(p, &anchor);
    }
    geo::tameDirection(dx, dy, 500);
    double ax = p->x - l->x, ay = p->y - l->y;
    double len = std::sqrt(dx * dx + dy * dy);
    double d = std::fabs(ax * dy - ay * dx) / len;
    if (std::isfinite(d))
        return d;
    d = std::fabs(ax * (dy / len) - ay * (dx / len));
    return std::isfinite(d) ? d : UNDEFINED;
}

double PLX_LINEDISTANCEEQUAT(const Point* p, const LineEquation* e)
{
    if (!allGiven(p, e))
        return 0.0;
    if (isUndefined(*p) || isUndefined(*e))
        return 0.0;
    double d;
    if (e->slope == UNDEFINED) {
        d = std::fabs(p->x - e->intercept);
    } else {
        double s = e->slope, c = e->intercept;
        d = std::fabs(s * p->x - p->y + c) / geo::length(s, 1.0);
        if (!std::isfinite(d)) {  // steep line: divide through by the slope first
            double m = std::fmax(std::fabs(s), 1.0);
            d = std::fabs((s / m) * p->x - p->y / m + c / m) / geo::length(s / m, 1.0 / m);
        }
    }
    return std::isfinite(d) ? d : UNDEFINED;
}

double PLX_ABSANGLE(const Line* l)
{
    if (!allGiven(l))
        return UNDEFINED;
    if (isUndefined(*l))
        return UNDEFINED;
    return geo::directionAngle(l->dx, l->dy);
}

double PLX_ANGLE(const Line* l1, const Line* l2)
{
    if (!allGiven(l1, l2))
        return UNDEFINED;
    if (isUndefined(*l1) || isUndefined(*l2))
        return UNDEFINED;
    return geo::turnBetween(geo::directionAngle(l1->dx, l1->dy),
                            geo::directionAngle(l2->dx, l2->dy));
}

Circle PLX_MAKEARC(const Point* z, const Point* p, const double* span)
{
    if (!allGiven(z, p, span))
        return undefinedCircle();
    if (isUndefined(*z) || isUndefined(*p))
        return undefinedCircle();
    double ux = p->x - z->x, uy = p->y - z->y;
    double radius = geo::length(ux, uy);
    if (!std::isfinite(radius))
        radius = 2.0 * geo::length(p->x * 0.5 - z->x * 0.5, p->y * 0.5 - z->y * 0.5);
    double m = -std::atan2(uy, ux);
    double h = *span / 2.0;
    Circle k{z->x, z->y, radius, m - h, m + h, p->colour, int32_t(p->width)};
    if (!finite2(k.startAngle, k.endAngle) || !std::isfinite(k.radius))
        return undefinedCircle();
    k.startAngle = normaliseArcAngle(k.startAngle);
    k.endAngle = normaliseArcAngle(k.endAngle);
    return k;
}

int32_t arcEnds(const Circle& k, Point& s, Point& e)
{
    if (isUndefined(k)) {
        s.x = s.y = e.x = e.y = UNDEFINED;
        return kUndefinedCode;
    }
    Point z{k.x, k.y, k.colour, int16_t(k.width), 0};
    Line toStart = polarLine(z, k.startAngle);
    Line toEnd = polarLine(z, k.endAngle);
    double r = k.radius;
    Point ps = PLX_ADVANCEONLINE(&z, &toStart, &r);
    Point pe = PLX_ADVANCEONLINE(&z, &toEnd, &r);
    s = ps;
    e = pe;
    return 0;
}

// A base of zero length has no sides to raise: the rectangle is refused (-1) and A2, B2 get
// x = y = UNDEFINED, as they do when it would lie beyond the doubles.
int32_t PLX_RECTOVER(const Point* a, const Point* b, const double* h, Point* a2, Point* b2)
{
    if (!allGiven(a, b, h, a2, b2))
        return kBadArgument;
    auto fail = [&](int32_t code) {
        a2->x = a2->y = b2->x = b2->y = UNDEFINED;
        return code;
    };
    if (isUndefined(*a) || isUndefined(*b))
        return fail(kUndefinedCode);
    if (a->x == b->x && a->y == b->y)
        return fail(-1);
    double vx, vy;
    geo::directionBetween(a->x, a->y, b->x, b->y, vx, vy);
    geo::tameDirection(vx, vy, 500);
    double len = std::sqrt(vx * vx + vy * vy);
    double k = *h / len;
    double nx = k * -vy, ny = k * vx;
    if (!finite2(nx, ny)) {
        nx = *h * (-vy / len);
        ny = *h * (vx / len);
    }
    double ax = a->x + nx, ay = a->y + ny, bx = b->x + nx, by = b->y + ny;
    if (!finite2(ax, ay) || !finite2(bx, by))
        return fail(-1);
    uint32_t colourA = a->colour, colourB = b->colour;  // a2 may be b itself
    int16_t widthA = a->width, widthB = b->width;
    a2->x = ax;
    a2->y = ay;
    a2->colour = colourA;
    a2->width = widthA;
    b2->x = bx;
    b2->y = by;
    b2->colour = colourB;
    b2->width = widthB;
    return 0;
}

Line PLX_EQUATTOVECTORIAL(const LineEquation* e)
{
    if (!allGiven(e))
        return undefinedLine();
    if (isUndefined(*e))
        return undefinedLine();
    Line l{0.0, e->intercept, 1.0, e->slope, e->colour, e->style, e->width};
    if (e->slope == UNDEFINED) {  // vertical: x = intercept
        l.x = e->intercept;
        l.dx = 0.0;
        l.dy = 1.0;
    }
    return finite2(l.x, l.y) && finite2(l.dx, l.dy) ? l : undefinedLine();
}

// A line too steep for its slope or intercept to be expressed takes the vertical form.
LineEquation PLX_VECTORIALTOEQUAT(const Line* l)
{
    if (!allGiven(l))
        return undefinedEquation();
    if (isUndefined(*l))
        return undefinedEquation();
    LineEquation e{UNDEFINED, l->x, l->colour, l->width, l->style};
    if (l->dx == 0.0)
        return e;
    double slope = l->dy / l->dx;
    double intercept = l->y - l->x * slope;
    if (finite2(slope, intercept)) {
        e.slope = slope;
        e.intercept = intercept;
    }
    return e;
}
