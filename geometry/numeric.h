// numeric.h - private arithmetic helpers of the geometry core.
//
// The routines follow the textbook formulas; these helpers keep them from producing NaN or
// infinity on finite input. Lengths are taken with a plain square root when the sum of squares
// is a normal finite number (the common case, and bit for bit the plain formula) and with
// hypot otherwise. Scaling by powers of two is exact, so a formula evaluated on scaled values
// and scaled back gives the same bits as the unscaled one wherever the latter does not
// overflow or underflow.
#pragma once

#include <cfloat>
#include <cmath>

#include "geometry/geometry.h"

namespace geo {

inline bool finite2(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// |(x, y)| without overflow or underflow in the intermediate squares.
inline double length(double x, double y)
{
    double n = x * x + y * y;
    if (n >= DBL_MIN && n <= DBL_MAX)
        return std::sqrt(n);
    return std::hypot(x, y);
}

// The power of two (as an exponent) that brings m near 1 when m lies outside
// [2^-limit, 2^limit]; 0 when m is inside, zero, or not finite (nothing to gain then).
inline int rescaleExponent(double m, int limit)
{
    if (!(m > 0.0) || !std::isfinite(m))
        return 0;
    int e = std::ilogb(m);
    return (e > limit || e < -limit) ? -e : 0;
}

// A direction vector scaled by a power of two so that its larger component lies within
// [2^-limit, 2^limit]: the same direction, and every formula that depends only on the
// direction gives the same bits on it while its squares and products can no longer overflow.
inline void tameDirection(double& dx, double& dy, int limit)
{
    int e = rescaleExponent(std::fmax(std::fabs(dx), std::fabs(dy)), limit);
    if (e != 0) {
        dx = std::ldexp(dx, e);
        dy = std::ldexp(dy, e);
    }
}

// The direction angle of the vector (dx, dy) in [0, 2π): its sense on the screen is
// counter-clockwise from +x, so y is negated. Rounding can put a tiny negative angle at 2π
// exactly; that is the angle 0.
inline double directionAngle(double dx, double dy)
{
    double a = -std::atan2(dy, dx) + 0.0;  // + 0.0 turns -0 into 0
    if (a < 0.0)
        a += kTwoPi;
    if (a >= kTwoPi)
        a = 0.0;
    return a;
}

// The counter-clockwise turn from direction angle a1 to direction angle a2, in [0, 2π).
inline double turnBetween(double a1, double a2)
{
    double t = a2 - a1;
    if (t < 0.0)
        t += kTwoPi;
    if (t >= kTwoPi)
        t -= kTwoPi;
    return t;
}

}  // namespace geo

namespace geo {

// The direction of the line from (ax, ay) toward (bx, by): b - a, or (1e-6, 0) when the two
// points coincide, so that the line runs along +x. A difference beyond the doubles is taken
// at half scale (same line, same sense).
inline void directionBetween(double ax, double ay, double bx, double by, double& dx, double& dy)
{
    dx = bx - ax;
    dy = by - ay;
    if (dx == 0.0 && dy == 0.0) {
        dx = 1e-6;
        return;
    }
    if (!finite2(dx, dy)) {
        dx = bx * 0.5 - ax * 0.5;
        dy = by * 0.5 - ay * 0.5;
    }
}

}  // namespace geo
