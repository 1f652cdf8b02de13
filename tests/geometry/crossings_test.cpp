// Crossings of lines and circles, the quadratic solver, the orderings and the betweenness
// tests: the order of two crossings is what a script names them by.
#include <cmath>
#include <vector>

#include "geometry_test_support.h"

namespace {

// The common chord lies midway between the centres, 5 from each, so its half length is √(8² − 5²)
// = √(64 − 25); the circle cases below use it as the offset of both crossings from the line of
// centres.
constexpr double kRoot39 = 6.244997998398398;  // √39: the half chord of two radius-8 circles 10 apart

// Both coordinates are checked against one absolute tolerance; the circle tests loosen it to 1e-7
// because their expected values pass through square roots.
void expectAt(const Point& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

// Only the first line carries colour 0xAB, style −1 and width 3, so the attribute checks show
// which line they came from. The third case scales the directions to 1e-300 and 1e300 and still
// expects (7, 0), so only the sense of a direction counts.
TEST(LineCross, CrossingTakesTheFirstLinesAttributes)
{
    struct Case { Line l1, l2; double x, y; };
    const std::vector<Case> cases = {
        {ln(0, 0, 1, 0, 0xAB, -1, 3), ln(5, -5, 0, 1), 5, 0},
        {ln(0, 0, 1, 1, 0xAB, -1, 3), ln(10, 0, -1, 1), 5, 5},
        {ln(0, 0, 1e-300, 0, 0xAB, -1, 3), ln(7, 3, 0, 1e300), 7, 0},   // directions of any size
        {ln(100, 100, 2, 1, 0xAB, -1, 3), ln(100, 100, -1, 7), 100, 100},
    };
    for (const Case& c : cases) {
        // Worked case: the x-axis from the origin and the vertical through (5, −5) meet at (5, 0).
        Point p = PLX_LINECROSS(&c.l1, &c.l2);
        expectAt(p, c.x, c.y);
        EXPECT_EQ(p.colour, 0xABu);
        EXPECT_EQ(p.width, 3);
        // Shape is expected to be 0 whatever the inputs carry.
        EXPECT_EQ(p.shape, 0);
    }
}

// Lines without a single crossing still get a defined point: the first line's anchor moved 1e280
// times its direction, marked by colour 0xFF00FF and width 0.
TEST(LineCross, ParallelAndIdenticalLinesMeetInTheFarPoint)
{
    struct Case { Line l1, l2; };
    const std::vector<Case> cases = {
        {ln(0, 0, 1, 2, 0xAB, -1, 3), ln(5, 0, 2, 4)},     // parallel
        {ln(0, 0, 1, 2, 0xAB, -1, 3), ln(1, 2, -1, -2)},   // identical, opposite sense
        {ln(0, 0, 1, 2, 0xAB, -1, 3), ln(0, 0, 1, 2)},     // the same line
        {ln(3, 4, 0, 0, 0xAB, -1, 3), ln(0, 0, 1, 0)},     // no direction
    };
    for (const Case& c : cases) {
        Point p = PLX_LINECROSS(&c.l1, &c.l2);
        EXPECT_FALSE(isUndefined(p));
        // For the first case that is (1e280, 2e280); for the line with no direction the far point
        // is its own anchor (3, 4).
        EXPECT_EQ(p.x, c.l1.x + 1e280 * c.l1.dx);
        EXPECT_EQ(p.y, c.l1.y + 1e280 * c.l1.dy);
        EXPECT_EQ(p.colour, 0xFF00FFu);
        EXPECT_EQ(p.width, 0);
        EXPECT_EQ(p.shape, 0);
    }
    // So nearly parallel that the crossing lies beyond the doubles: the far point as well.
    Line a = ln(0, 0, 1, 0), b = ln(0, 1e300, 1, 1e-300);
    // Line b climbs 1e-300 per unit of x from height 1e300, so it would reach the x-axis near x =
    // −1e600, past the largest double; the expected result is a's far point, at x = 1e280.
    Point p = PLX_LINECROSS(&a, &b);
    EXPECT_EQ(p.colour, 0xFF00FFu);
    EXPECT_TRUE(std::isfinite(p.x));
}

// Every case uses the circle of radius 10 about (100, 100); the expected pair is listed in the
// order the line's direction meets them, so a reversed direction swaps them.
TEST(LineCircleCross, FirstCrossingIsTheOneMetFirstAlongTheLine)
{
    // The case anchored at (300, 300) starts past the circle yet lists the upper-left crossing
    // first, behind the anchor, so the order follows the direction's sense rather than nearness to
    // the anchor.
    struct Case { Line l; Circle k; int count; double x1, y1, x2, y2; };
    const Circle k = circ(100, 100, 10, 0x0000FF, 9);
    const double h = std::sqrt(100.0 - 36.0);  // chord at distance 6
    const std::vector<Case> cases = {
        {ln(50, 100, 1, 0), k, 2, 90, 100, 110, 100},
        {ln(50, 100, -1, 0), k, 2, 110, 100, 90, 100},
        {ln(100, 0, 0, 3), k, 2, 100, 90, 100, 110},       // downward: the upper one first
        {ln(100, 500, 0, -0.5), k, 2, 100, 110, 100, 90},
        {ln(0, 106, 1, 0), k, 2, 100 - h, 106, 100 + h, 106},
        {ln(0, 94, -1, 0), k, 2, 100 + h, 94, 100 - h, 94},
        {ln(0, 0, 1, 1), k, 2, 100 - 10 / std::sqrt(2.0), 100 - 10 / std::sqrt(2.0),
         100 + 10 / std::sqrt(2.0), 100 + 10 / std::sqrt(2.0)},
        {ln(300, 300, 1e-300, 1e-300), k, 2, 100 - 10 / std::sqrt(2.0), 100 - 10 / std::sqrt(2.0),
         100 + 10 / std::sqrt(2.0), 100 + 10 / std::sqrt(2.0)},
        // Tangent: the foot of the perpendicular, once, for anything within 1e-6 of the radius.
        {ln(0, 110, 1, 0), k, 1, 100, 110, 100, 110},
        {ln(0, 90 - 5e-7, 1, 0), k, 1, 100, 90 - 5e-7, 100, 90 - 5e-7},
        {ln(110 + 9e-7, 0, 0, 1), k, 1, 110 + 9e-7, 100, 110 + 9e-7, 100},
        {ln(0, 111, 1, 0), k, 0, 0, 0, 0, 0},
        {ln(0, 110 + 2e-6, 1, 0), k, 0, 0, 0, 0, 0},
        {ln(0, 100, 0, 0), k, 0, 0, 0, 0, 0},  // no direction
    };
    for (const Case& c : cases) {
        Line l = c.l;
        l.colour = 0xEE;
        l.width = 4;
        // Prefilled positions and shapes 5 and 6 let the checks tell which fields the call writes;
        // colour and width are expected from the line for every count.
        Point p1 = pt(1, 1, 0, 0, 5), p2 = pt(2, 2, 0, 0, 6);
        int32_t n = PLX_LINECIRCLECROSS(&l, &c.k, &p1, &p2);
        // ASSERT stops this case before the coordinate checks when the count is wrong.
        ASSERT_EQ(n, c.count) << "line " << c.l.x << "," << c.l.y << " dir " << c.l.dx << "," << c.l.dy;
        EXPECT_EQ(p1.colour, 0xEEu);
        EXPECT_EQ(p2.width, 4);
        if (n == 0) {
            EXPECT_TRUE(isUndefined(p1));
            EXPECT_EQ(p2.y, UNDEFINED);
            EXPECT_EQ(p1.shape, 5);  // never set unless a whole record is copied
            continue;
        }
        expectAt(p1, c.x1, c.y1, 1e-7);
        expectAt(p2, c.x2, c.y2, 1e-7);
        if (n == 1) {
            EXPECT_EQ(p1.shape, 0);  // a copy of the foot
            // With one crossing both outputs hold the same point.
            EXPECT_EQ(p2.x, p1.x);
        }
    }
}

// An undefined circle or an undefined line gives count 0 and undefined outputs; with the undefined
// circle the outputs still take the line's colour 0xEE.
TEST(LineCircleCross, UndefinedObjectsGiveNoCrossing)
{
    Line l = ln(0, 100, 1, 0, 0xEE, -1, 4);
    Circle k = circ(100, 100, 10);
    Line ul = undefinedLine();
    Circle uk = undefinedCircle();
    Point p1 = pt(1, 1), p2 = pt(2, 2);
    EXPECT_EQ(PLX_LINECIRCLECROSS(&l, &uk, &p1, &p2), 0);
    EXPECT_TRUE(isUndefined(p1));
    EXPECT_TRUE(isUndefined(p2));
    EXPECT_EQ(p1.colour, 0xEEu);
    // Reset so an undefined p1 cannot be left over from the first call.
    p1 = pt(1, 1);
    EXPECT_EQ(PLX_LINECIRCLECROSS(&ul, &k, &p1, &p2), 0);
    EXPECT_TRUE(isUndefined(p1));
}

// Roots the call does not report must keep the −777 they start with, so each case states how many
// outputs are written.
TEST(SolveEquation2, RootsInTheStatedOrder)
{
    // Worked case 1, −3, 2: the discriminant is 9 − 8 = 1, so r1 = (3 + 1)/2 = 2 and r2 = (3 −
    // 1)/2 = 1; for 1, 2, 1 it is 0 and only r1 = −1 is written.
    struct Case { double a, b, c; int count; double r1, r2; };
    const double untouched = -777;
    const std::vector<Case> cases = {
        {1, -3, 2, 2, 2, 1},
        {-1, 3, -2, 2, 1, 2},  // r1 is (-qb + √D) / 2qa, whatever the sign of qa
        {1, 2, 1, 1, -1, untouched},
        {1, 0, 1, 0, untouched, untouched},
        {0, 2, 1, 0, untouched, untouched},  // not a quadratic: nothing reported
        {0, 0, 0, 0, untouched, untouched},
        {1, -1e8, 1, 2, 1e8, 1e-8},          // no cancellation in the small root
        {1e300, -3e300, 2e300, 2, 2, 1},     // coefficients of any size
        {1e-300, -3e-300, 2e-300, 2, 2, 1},
        {1e-310, 1, 1, 0, untouched, untouched},  // a root beyond the doubles
    };
    for (const Case& c : cases) {
        double r1 = untouched, r2 = untouched;
        EXPECT_EQ(PLX_SOLVEEQUATION2(&c.a, &c.b, &c.c, &r1, &r2), c.count) << c.a << " " << c.b << " " << c.c;
        // The tolerance is relative to the expected root; for the −777 sentinel it is below 1e-12,
        // so an unreported output must stay as it was, and the root 1e-8 is allowed only 1e-23.
        EXPECT_NEAR(r1, c.r1, 1e-15 * std::fabs(c.r1)) << c.a << " " << c.b;
        EXPECT_NEAR(r2, c.r2, 1e-15 * std::fabs(c.r2)) << c.a << " " << c.b;
    }
}

// Circles of radius 8 centred (0, 0) and (10, 0) cross at (5, ±√39); looking from the first centre
// toward the second on a screen whose y grows downward, (5, +√39) is on the right, so it is listed
// first.
TEST(CircleCross, FirstCrossingIsOnTheRightLookingFromTheFirstCentre)
{
    // For centres one above the other, (0, 0) then (0, 10), the chord lies at y = 5 and the
    // right-hand side looking down the screen is −x, so (−√39, 5) comes first; an x offset of
    // 1e-12 keeps that answer.
    struct Case { Circle k1, k2; int count; double x1, y1, x2, y2; };
    const std::vector<Case> cases = {
        {circ(0, 0, 8), circ(10, 0, 8), 2, 5, kRoot39, 5, -kRoot39},   // below the line of centres
        {circ(0, 0, 8), circ(-10, 0, 8), 2, -5, -kRoot39, -5, kRoot39},
        {circ(10, 0, 8), circ(0, 0, 8), 2, 5, -kRoot39, 5, kRoot39},
        // Same x: the common chord is horizontal.
        {circ(0, 0, 8), circ(0, 10, 8), 2, -kRoot39, 5, kRoot39, 5},
        {circ(0, 0, 8), circ(0, -10, 8), 2, kRoot39, -5, -kRoot39, -5},
        {circ(300, 200, 8), circ(300, 210, 8), 2, 300 - kRoot39, 205, 300 + kRoot39, 205},
        {circ(0, 0, 8), circ(1e-12, 10, 8), 2, -kRoot39, 5, kRoot39, 5},
        // Touching, outside and inside: one crossing, the second a copy of the first.
        {circ(0, 0, 5), circ(10, 0, 5), 1, 5, 0, 5, 0},
        {circ(0, 0, 5), circ(0, 10, 5), 1, 0, 5, 0, 5},
        {circ(0, 0, 10), circ(5, 0, 5), 1, 10, 0, 10, 0},
        {circ(100, 100, 5), circ(110, 100, 5), 1, 105, 100, 105, 100},
        // No crossing: apart, one inside the other, concentric (equal radii included).
        {circ(0, 0, 5), circ(20, 0, 5), 0, 0, 0, 0, 0},
        {circ(0, 0, 20), circ(1, 1, 5), 0, 0, 0, 0, 0},
        {circ(0, 0, 5), circ(0, 0, 7), 0, 0, 0, 0, 0},
        {circ(0, 0, 5), circ(0, 0, 5), 0, 0, 0, 0, 0},
        {circ(0, 0, 0), circ(0, 0, 0), 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Circle k1 = c.k1;
        k1.colour = 0xCC;
        // The width packs 3 in the high half and 7 in the low half; the crossings take only the
        // low half.
        k1.width = 0x00030007;
        // Outputs start with width 9 and shape 5 so the checks show what the call overwrites; with
        // no crossing both widths are expected to be cleared to 0.
        Point p1 = pt(1, 1, 0, 9, 5), p2 = pt(2, 2, 0, 9, 5);
        int32_t n = PLX_CIRCLECROSS(&k1, &c.k2, &p1, &p2);
        ASSERT_EQ(n, c.count) << c.k1.x << "," << c.k1.y << " / " << c.k2.x << "," << c.k2.y;
        if (n == 0) {
            EXPECT_TRUE(isUndefined(p1));
            EXPECT_EQ(p2.x, UNDEFINED);
            EXPECT_EQ(p1.width, 0);
            EXPECT_EQ(p2.width, 0);
            continue;
        }
        expectAt(p1, c.x1, c.y1, 1e-7);
        expectAt(p2, c.x2, c.y2, 1e-7);
        EXPECT_EQ(p1.colour, 0xCCu);
        EXPECT_EQ(p2.colour, 0xCCu);
        EXPECT_EQ(p1.width, 7);  // low 16 bits of the circle's width
        EXPECT_EQ(p2.width, 7);
    }
}

TEST(CircleCross, UndefinedCircleGivesNoCrossing)
{
    Circle k = circ(0, 0, 8), u = undefinedCircle();
    // Masks 1, 2 and 3 make the first, the second and both circles undefined; mask 0 would be two
    // equal concentric circles, already covered above.
    for (int mask = 1; mask < 4; ++mask) {
        Circle a = (mask & 1) ? u : k, b = (mask & 2) ? u : k;
        Point p1 = pt(1, 1, 0, 9), p2 = pt(2, 2, 0, 9);
        EXPECT_EQ(PLX_CIRCLECROSS(&a, &b, &p1, &p2), 0);
        EXPECT_TRUE(isUndefined(p1));
        EXPECT_TRUE(isUndefined(p2));
        EXPECT_EQ(p1.width, 0);
    }
}

// The code is 0 when both points are defined, −1 when one is, with the defined point moved first,
// and −2 when neither is.
TEST(Ordering, SetFirstFollowsTheLinesSense)
{
    struct Case { Point a, b; Line l; int32_t code; bool swapped; };
    // In the sixth case the direction (1, 1) and B − A = (3, −4) give x and y products of 3 and
    // −4, and the pair is expected as given.
    const Point a = pt(1, 0, 0xA, 1, 1), b = pt(5, 0, 0xB, 2, 2), u = undefinedPoint();
    const std::vector<Case> cases = {
        {a, b, ln(0, 0, 1, 0), 0, false},
        {a, b, ln(0, 0, -1, 0), 0, true},
        {b, a, ln(0, 0, 1, 0), 0, true},
        {pt(0, 1), pt(0, 5), ln(0, 0, 0, 1), 0, false},
        {pt(0, 1), pt(0, 5), ln(0, 0, 0, -1), 0, true},
        {pt(0, 0), pt(3, -4), ln(0, 0, 1, 1), 0, false},  // products disagree in sign: kept
        {a, a, ln(0, 0, 1, 0), 0, false},
        {u, b, ln(0, 0, 1, 0), -1, true},   // the defined one moves first
        {a, u, ln(0, 0, 1, 0), -1, false},
        {u, u, ln(0, 0, 1, 0), -2, false},
        {b, a, undefinedLine(), 0, true},   // the line itself is not tested
    };
    for (const Case& c : cases) {
        Point x = c.a, y = c.b;
        EXPECT_EQ(PLX_SETFIRST(&x, &y, &c.l), c.code);
        const Point& wantA = c.swapped ? c.b : c.a;
        const Point& wantB = c.swapped ? c.a : c.b;
        // Every field of the expected first record, attributes included, must arrive in x.
        EXPECT_EQ(x.x, wantA.x);
        EXPECT_EQ(x.y, wantA.y);
        EXPECT_EQ(x.colour, wantA.colour);  // whole records move
        EXPECT_EQ(x.shape, wantA.shape);
        EXPECT_EQ(y.x, wantB.x);
        EXPECT_EQ(y.width, wantB.width);
    }
}

// Each point's angle is taken from the anchor, counter-clockwise on screen, and an angle below the
// line's own direction angle is raised by 2π, so the first point is the first met turning from the
// line.
TEST(Ordering, SetFirstAngleTurnsCounterClockwiseFromTheLine)
{
    struct Case { Point a, b; Line l; int32_t code; bool swapped; };
    // Against the east line, A (0, −10) lies straight up at π/2 and B (10, 10) down-right at 7π/4,
    // so A stays first.
    const Point a = pt(0, -10, 0xA), b = pt(10, 10, 0xB), u = undefinedPoint();
    const std::vector<Case> cases = {
        {a, b, ln(0, 0, 1, 0), 0, false},  // π/2 before 7π/4
        {a, b, ln(0, 0, -1, 0), 0, true},  // π/2 lies below π: becomes 5π/2
        {b, a, ln(0, 0, 1, 0), 0, true},
        {pt(10, 0), pt(20, 0), ln(0, 0, 1, 0), 0, false},  // equal angles keep the order
        {pt(20, 0), pt(10, 0), ln(0, 0, 1, 0), 0, false},
        {pt(0, 0), pt(-1, 1), ln(0, 0, 0, -1), 0, true},   // the anchor itself: angle 0
        {u, b, ln(0, 0, 1, 0), -1, true},
        {a, u, ln(0, 0, 1, 0), -1, false},
        {u, u, ln(0, 0, 1, 0), -2, false},
    };
    // In the anchor case the up line has angle π/2; the anchor's angle 0 is raised to 2π and falls
    // behind (−1, 1) at 5π/4, so the pair swaps.
    for (const Case& c : cases) {
        Point x = c.a, y = c.b;
        EXPECT_EQ(PLX_SETFIRSTANGLE(&x, &y, &c.l), c.code);
        const Point& wantA = c.swapped ? c.b : c.a;
        EXPECT_EQ(x.x, wantA.x) << c.a.x << "," << c.a.y;
        EXPECT_EQ(x.y, wantA.y);
        EXPECT_EQ(x.colour, wantA.colour);
    }
}

// Lines are reordered so the turn PLX_ANGLE measures from the first to the second is at most π;
// undefined lines give the same 0, −1, −2 codes as the point orderings.
TEST(Ordering, SetSmallerAngleLeavesATurnOfAtMostPi)
{
    struct Case { Line l1, l2; int32_t code; bool swapped; };
    // East to south measures 3π/2, so that pair swaps and the turn becomes π/2 from south to east;
    // east to up is π/2 already.
    const Line east = ln(0, 0, 1, 0, 0x1), south = ln(0, 0, 0, 1, 0x2), up = ln(0, 0, 0, -1, 0x3);
    const Line u = undefinedLine();
    const std::vector<Case> cases = {
        {east, south, 0, true},  // 3π/2: swapped, then π/2
        {south, east, 0, false},
        {east, up, 0, false},
        {up, east, 0, true},
        {east, east, 0, false},
        {u, east, -1, true},
        {east, u, -1, false},
        {u, u, -2, false},
    };
    for (const Case& c : cases) {
        Line x = c.l1, y = c.l2;
        EXPECT_EQ(PLX_SETSMALLERANGLE(&x, &y), c.code);
        EXPECT_EQ(x.colour, (c.swapped ? c.l2 : c.l1).colour);
        EXPECT_EQ(y.colour, (c.swapped ? c.l1 : c.l2).colour);
        if (c.code == 0) {
            EXPECT_LE(PLX_ANGLE(&x, &y), kPi);
        }
    }
}

// The expected result is −1 when B lies strictly between A and Z, 0 when it does not, and −65536
// when any point is undefined.
TEST(Betweenness, IsBetweenComparesWithTheBoxOfTheEnds)
{
    struct Case { Point a, b, z; int32_t result; };
    const Point u = undefinedPoint();
    // In the flat box (0, 0) to (10, 0.9) only x counts, so B at y = −3 still lies between; in the
    // square box (0, 0) to (10, 10) both coordinates count, so (5, 11) and (11, 5) fail.
    const std::vector<Case> cases = {
        {pt(0, 0), pt(5, 5), pt(10, 10), -1},
        {pt(10, 10), pt(5, 5), pt(0, 0), -1},
        {pt(0, 0), pt(5, 0.5), pt(10, 0), -1},    // nearly horizontal: only x counts
        {pt(0, 0), pt(5, -3), pt(10, 0.9), -1},
        {pt(0, 0), pt(0.5, 5), pt(0, 10), -1},    // nearly vertical: only y counts
        {pt(0, 0), pt(0, 10), pt(0, 10), 0},      // strict
        {pt(0, 0), pt(10, 10), pt(10, 10), 0},
        {pt(0, 0), pt(5, 11), pt(10, 10), 0},
        {pt(0, 0), pt(11, 5), pt(10, 10), 0},
        {pt(0, 0), pt(0, 0), pt(0, 0), 0},
        {pt(0, 0), pt(0.5, 0.5), pt(1, 1), -1},   // a small box: both coordinates
        {u, pt(5, 5), pt(10, 10), -65536},
        {pt(0, 0), u, pt(10, 10), -65536},
        {pt(0, 0), pt(5, 5), u, -65536},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLX_ISBETWEEN(&c.a, &c.b, &c.z), c.result) << c.b.x << "," << c.b.y;
}

// The expected result is 1 when only A lies on the line, 2 when only B does, 3 when both do, −1
// when the line passes between them, 0 when both lie on one side, and −65536 for any undefined
// input.
TEST(Betweenness, LineIsBetweenTellsWhichEndLiesOnTheLine)
{
    struct Case { Line l; Point a, b; int32_t result; };
    // The vertical line x = 50 passes between (0, 0) and (100, 100) but not between (0, 0) and
    // (40, 100).
    const Line xAxis = ln(0, 0, 1, 0);
    // Offsets of 0.4 and 0.49 from the x-axis count as on the line in these cases; 10 does not.
    const std::vector<Case> cases = {
        {xAxis, pt(3, 0.4), pt(3, 50), 1},
        {xAxis, pt(3, 0.4), pt(3, -50), 1},   // whichever side B is on
        {xAxis, pt(3, 50), pt(-3, -0.49), 2},
        {xAxis, pt(3, 0.1), pt(100, 0.2), 3},
        {xAxis, pt(3, 10), pt(5, -10), -1},
        {xAxis, pt(3, 10), pt(5, 20), 0},
        {xAxis, pt(0, 10), pt(100, 10), 0},   // parallel: the far point is not between
        {ln(50, 50, 0, 1), pt(0, 0), pt(100, 100), -1},
        {ln(50, 50, 0, 1), pt(0, 0), pt(40, 100), 0},
        {undefinedLine(), pt(0, 0), pt(1, 1), -65536},
        {xAxis, undefinedPoint(), pt(1, 1), -65536},
        {xAxis, pt(0, 0), undefinedPoint(), -65536},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLX_LINEISBETWEEN(&c.l, &c.a, &c.b), c.result) << c.a.x << "," << c.a.y;
}

}  // namespace
