// No routine hands out NaN or infinity for finite input, however extreme or degenerate
// (tiny, huge, zero and coincident values mixed at random); the one exception is the far point
// of parallel lines, which is where its formula puts it.
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "geometry_test_support.h"

namespace {

// Zeros of both signs, a subnormal, values near overflow up to DBL_MAX, and ordinary and angle
// values; with 29 entries drawn at random, equal values, and so coincident points and zero
// directions, come up often.
const std::vector<double> kValues = {
    0.0, -0.0, 1e-320, -1e-320, 1e-300, -1e-300, 1e-150, -1e-150, 1e-6, -1e-6, 1.0, -1.0,
    0.5, 3.0, 640.0, -480.0, 1e6, -1e6, 1e150, -1e150, 1e300, -1e300, 1.7e308, -1.7e308,
    DBL_MAX, -DBL_MAX, 1e308, kPi, kTwoPi,
};

// Every field of a record is drawn on its own from kValues by a seeded std::mt19937_64, so a
// failing sample repeats on every run; attributes are fixed per record type.
class Extremes {
public:
    explicit Extremes(uint64_t seed) : gen_(seed) {}
    double value() { return kValues[std::uniform_int_distribution<size_t>(0, kValues.size() - 1)(gen_)]; }
    Point point() { return pt(value(), value(), 0x10, 1, 0); }
    Line line() { return ln(value(), value(), value(), value(), 0x20, -1, 1); }
    Circle circle() { return Circle{value(), value(), value(), value(), value(), 0x30, 1}; }
    LineEquation equation() { return LineEquation{value(), value(), 0x40, 1, -1}; }

private:
    std::mt19937_64 gen_;
};

// Only coordinates are checked, never colour, width or style.
bool finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(const Line& l) { return std::isfinite(l.x) && std::isfinite(l.y) && std::isfinite(l.dx) && std::isfinite(l.dy); }
bool finite(const Circle& k)
{
    return std::isfinite(k.x) && std::isfinite(k.y) && std::isfinite(k.radius) && std::isfinite(k.startAngle) &&
           std::isfinite(k.endAngle);
}

TEST(Finite, ExtremeAndDegenerateInputsGiveFiniteResults)
{
    // Seed 4242 and 20000 samples fix the sequence; SCOPED_TRACE tags each failure with its sample
    // number.
    Extremes rnd(4242);
    for (int i = 0; i < 20000; ++i) {
        Point p = rnd.point(), q = rnd.point();
        Line l = rnd.line(), m = rnd.line();
        Circle k = rnd.circle(), k2 = rnd.circle();
        LineEquation e = rnd.equation();
        double a = rnd.value(), b = rnd.value(), c = rnd.value();
        SCOPED_TRACE(::testing::Message() << "sample " << i);

        EXPECT_TRUE(finite(PLX_MAKELINE(&p, &q)));
        EXPECT_TRUE(finite(PLX_MAKELINEPOLAR(&p, &a)));
        EXPECT_TRUE(finite(PLX_MAKERIGHTANGLE(&p, &l)));
        EXPECT_TRUE(finite(PLX_MAKEANGLE(&p, &l, &a)));
        EXPECT_TRUE(finite(PLX_ADVANCEONLINE(&p, &l, &a)));
        EXPECT_TRUE(finite(PLX_ADVANCETOPOINT(&p, &q, &a)));
        EXPECT_TRUE(finite(PLX_ROTATEPOINT(&p, &q, &a)));
        EXPECT_TRUE(std::isfinite(PLX_DISTANCE(&p, &q)));
        EXPECT_TRUE(std::isfinite(PLX_LINEDISTANCE(&p, &l)));
        EXPECT_TRUE(std::isfinite(PLX_LINEDISTANCEEQUAT(&p, &e)));
        EXPECT_TRUE(std::isfinite(PLX_ABSANGLE(&l)));
        EXPECT_TRUE(std::isfinite(PLX_ANGLE(&l, &m)));
        EXPECT_TRUE(finite(PLX_MAKEARC(&p, &q, &a)));
        EXPECT_TRUE(finite(PLX_EQUATTOVECTORIAL(&e)));
        LineEquation back = PLX_VECTORIALTOEQUAT(&l);
        EXPECT_TRUE(std::isfinite(back.slope) && std::isfinite(back.intercept));

        Point s, t;
        arcEnds(k, s, t);
        EXPECT_TRUE(finite(s) && finite(t));
        Point a2 = p, b2 = q;
        PLX_RECTOVER(&p, &q, &a, &a2, &b2);
        EXPECT_TRUE(finite(a2) && finite(b2));

        // The far point is the anchor plus 1e280 times the direction, which overflows once a
        // direction component exceeds about 1.8e28, so points marked 0xFF00FF are left out of the
        // check.
        Point x = PLX_LINECROSS(&l, &m);
        if (x.colour != 0xFF00FFu) {
            EXPECT_TRUE(finite(x));
        }
        Point p1 = p, p2 = q;
        PLX_LINECIRCLECROSS(&l, &k, &p1, &p2);
        EXPECT_TRUE(finite(p1) && finite(p2));
        p1 = p, p2 = q;
        PLX_CIRCLECROSS(&k, &k2, &p1, &p2);
        EXPECT_TRUE(finite(p1) && finite(p2));
        // Start at 0 because roots the solver does not report are left as they were, and the check
        // then reads both.
        double r1 = 0, r2 = 0;
        PLX_SOLVEEQUATION2(&a, &b, &c, &r1, &r2);
        EXPECT_TRUE(std::isfinite(r1) && std::isfinite(r2));

        Point o1 = p, o2 = q;
        // SETFIRSTANGLE receives the pair as SETFIRST left it; the ordering and betweenness
        // results are not checked.
        PLX_SETFIRST(&o1, &o2, &l);
        PLX_SETFIRSTANGLE(&o1, &o2, &l);
        Line s1 = l, s2 = m;
        PLX_SETSMALLERANGLE(&s1, &s2);
        PLX_ISBETWEEN(&p, &q, &o1);
        PLX_LINEISBETWEEN(&l, &p, &q);
        // Stops at the first failing sample so one fault does not repeat through thousands of
        // reports.
        if (HasFailure())
            return;  // one report is enough
    }
}

}  // namespace
