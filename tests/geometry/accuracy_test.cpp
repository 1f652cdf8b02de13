// Crossings of random line/circle and circle/circle configurations, near-tangent and
// same-x ones included, against an independent computation in long double: positions agree
// to 1e-9 of the scene's size, counts agree away from tangency, and the first crossing is the
// one the ordering rule names.
#include <cmath>
#include <random>

#include "geometry_test_support.h"

namespace {

using LD = long double;

constexpr int kSamples = 4000;
constexpr double kRelative = 1e-9;

struct Reference {
    int count = 0;
    LD x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    LD conditioning = 1;  // (half chord / radius): small means near-tangent, ill-conditioned
};

class Random {
public:
    explicit Random(uint64_t seed) : gen_(seed) {}
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }
    double logUniform(double lo, double hi) { return std::pow(10.0, uniform(lo, hi)); }
    double sign() { return uniform(0, 1) < 0.5 ? -1.0 : 1.0; }

private:
    std::mt19937_64 gen_;
};

// Where a line meets a circle: |anchor + t·d - centre| = r, smaller t first.
Reference lineCircleReference(const Line& l, const Circle& k)
{
    Reference ref;
    LD dx = l.dx, dy = l.dy, ux = LD(l.x) - k.x, uy = LD(l.y) - k.y, r = k.radius;
    LD n = dx * dx + dy * dy;
    LD dist = std::fabs(ux * dy - uy * dx) / std::sqrt(n);
    if (std::fabs(dist - r) < 1e-6L) {  // tangent: the foot of the perpendicular, once
        LD t = -(ux * dx + uy * dy) / n;
        ref.count = 1;
        ref.x1 = ref.x2 = l.x + t * dx;
        ref.y1 = ref.y2 = l.y + t * dy;
        return ref;
    }
    LD b = ux * dx + uy * dy, c = ux * ux + uy * uy - r * r;
    LD disc = b * b - n * c;
    if (disc < 0)
        return ref;
    LD s = std::sqrt(disc);
    LD t1 = (-b - s) / n, t2 = (-b + s) / n;
    ref.count = 2;
    ref.x1 = l.x + t1 * dx;
    ref.y1 = l.y + t1 * dy;
    ref.x2 = l.x + t2 * dx;
    ref.y2 = l.y + t2 * dy;
    ref.conditioning = s / std::sqrt(n) / r;
    return ref;
}

// Two circles: the crossings lie a along the line of centres and h to either side; the first is
// on the clockwise (on screen) side, (-ey, ex) with y downward.
Reference circleCircleReference(const Circle& k1, const Circle& k2)
{
    Reference ref;
    LD dx = LD(k2.x) - k1.x, dy = LD(k2.y) - k1.y, r1 = k1.radius, r2 = k2.radius;
    LD d = std::sqrt(dx * dx + dy * dy);
    LD a = (d * d + r1 * r1 - r2 * r2) / (2 * d);
    LD h2 = r1 * r1 - a * a;
    ref.conditioning = std::sqrt(std::fabs(h2)) / r1;
    if (h2 < 0)
        return ref;
    LD h = std::sqrt(h2), ex = dx / d, ey = dy / d;
    LD mx = k1.x + a * ex, my = k1.y + a * ey;
    ref.count = 2;
    ref.x1 = mx - h * ey;
    ref.y1 = my + h * ex;
    ref.x2 = mx + h * ey;
    ref.y2 = my - h * ex;
    return ref;
}

void expectNearRef(const Point& p, LD x, LD y, double scale)
{
    EXPECT_NEAR(p.x, double(x), kRelative * scale);
    EXPECT_NEAR(p.y, double(y), kRelative * scale);
}

TEST(Accuracy, LineCircleCrossingsMatchLongDouble)
{
    Random rnd(20240611);
    int twos = 0, ones = 0, zeros = 0;
    for (int i = 0; i < kSamples; ++i) {
        Circle k = circ(rnd.uniform(0, 640), rnd.uniform(0, 480), rnd.uniform(0.5, 300));
        double angle = rnd.uniform(0, kTwoPi), len = rnd.logUniform(-3, 3);
        double dx = len * std::cos(angle), dy = len * std::sin(angle);
        Line l = ln(rnd.uniform(-200, 840), rnd.uniform(-200, 680), dx, dy);
        if (i % 4 == 1) {
            // Near-tangent: the line passes at r ± δ from the centre, δ down to inside the
            // tangency tolerance.
            double delta = rnd.sign() * (i % 12 == 1 ? rnd.uniform(0, 9e-7) : rnd.logUniform(-5, -1));
            double off = k.radius + delta, along = rnd.uniform(-500, 500);
            double nx = -dy / len, ny = dx / len;
            l.x = k.x + off * nx + along * dx / len;
            l.y = k.y + off * ny + along * dy / len;
        }
        Reference ref = lineCircleReference(l, k);
        // Skip the rare samples on the edge of the tangency tolerance itself.
        LD dist = std::fabs((LD(l.x) - k.x) * dy - (LD(l.y) - k.y) * dx) / std::sqrt(LD(dx) * dx + LD(dy) * dy);
        if (std::fabs(std::fabs(dist - k.radius) - 1e-6L) < 1e-9L)
            continue;
        Point p1, p2;
        int32_t n = PLX_LINECIRCLECROSS(&l, &k, &p1, &p2);
        SCOPED_TRACE(::testing::Message() << "sample " << i);
        ASSERT_EQ(n, ref.count);
        (n == 2 ? twos : n == 1 ? ones : zeros)++;
        if (n == 0)
            continue;
        double scale = std::fmax(std::fmax(std::fabs(l.x), std::fabs(l.y)), std::fmax(640.0, k.radius));
        expectNearRef(p1, ref.x1, ref.y1, scale);
        expectNearRef(p2, ref.x2, ref.y2, scale);
        if (n == 2) {  // the first crossing is met first along the line
            EXPECT_GE((p2.x - p1.x) * l.dx + (p2.y - p1.y) * l.dy, 0.0);
        }
    }
    // The samples cover every outcome.
    EXPECT_GT(twos, kSamples / 4);
    EXPECT_GT(ones, 50);
    EXPECT_GT(zeros, kSamples / 20);
}

TEST(Accuracy, CircleCircleCrossingsMatchLongDouble)
{
    Random rnd(77001);
    int twos = 0, zeros = 0, checked = 0;
    for (int i = 0; i < kSamples; ++i) {
        Circle k1 = circ(rnd.uniform(0, 640), rnd.uniform(0, 480), rnd.uniform(0.5, 300));
        Circle k2 = circ(rnd.uniform(0, 640), rnd.uniform(0, 480), rnd.uniform(0.5, 300));
        if (i % 8 == 3)
            k2.x = k1.x;  // same x: horizontal common chord
        else if (i % 8 == 5)
            k2.x = k1.x + rnd.sign() * rnd.logUniform(-12, -6);
        else if (i % 8 == 7)
            k2.y = k1.y;
        if (i % 4 == 1) {
            // Nearly touching, from outside or from inside.
            double d = std::hypot(k2.x - k1.x, k2.y - k1.y);
            double delta = rnd.sign() * rnd.logUniform(-5, -1);
            if (i % 8 == 1 || d + k1.radius < 1.0)
                k2.radius = d - k1.radius + delta;
            else
                k2.radius = std::fabs(d - k1.radius) + delta;
            if (k2.radius <= 0)
                k2.radius = k1.radius + d + delta;  // inside tangency the other way round
        }
        if (k1.x == k2.x && k1.y == k2.y)
            continue;
        Reference ref = circleCircleReference(k1, k2);
        if (ref.conditioning < 1e-6L)
            continue;  // within a rounding of touching: count and position are not determined
        Point p1, p2;
        int32_t n = PLX_CIRCLECROSS(&k1, &k2, &p1, &p2);
        SCOPED_TRACE(::testing::Message() << "sample " << i << " k1 " << k1.x << "," << k1.y << " r " << k1.radius
                                          << " k2 " << k2.x << "," << k2.y << " r " << k2.radius);
        ASSERT_EQ(n, ref.count);
        ++checked;
        if (n == 0) {
            ++zeros;
            continue;
        }
        ++twos;
        double scale = std::fmax(640.0, std::fmax(k1.radius, k2.radius));
        expectNearRef(p1, ref.x1, ref.y1, scale);
        expectNearRef(p2, ref.x2, ref.y2, scale);
        // The first crossing is on the clockwise side of the way from the first centre.
        double side = (k2.x - k1.x) * (p1.y - k1.y) - (k2.y - k1.y) * (p1.x - k1.x);
        EXPECT_GT(side, 0.0);
    }
    EXPECT_GT(checked, kSamples * 9 / 10);
    EXPECT_GT(twos, kSamples / 4);
    EXPECT_GT(zeros, kSamples / 20);
}

}  // namespace
