// Lines from points and angles, moves, turns, distances, direction angles, arcs, the rectangle
// over a segment and the two forms of a line.
#include <cmath>
#include <vector>

#include "geometry_test_support.h"

namespace {

// Absolute tolerance for the advance checks; the x check scales it by max(1, |x|), so the 1 + 1e10
// case is allowed an error of about 10.
constexpr double kEps = 1e-9;

using LinesTest = SettingsGuard;

TEST_F(LinesTest, MakeLineRunsFromFirstPointAndTakesDefaultStyleAndWidth)
{
    // Style comes from the high half of styleDefaults and width from the low half of lineWidth:
    // 0x12340007 gives style 0x1234 and 0x00090003 gives width 3, while 7 and 9 must not show.
    settings.styleDefaults = int32_t(0x12340007);
    settings.lineWidth = 0x00090003;
    struct Case { Point a, b; double dx, dy; };
    // Coincident ends get direction (1e-6, 0), −0.0 included; the spread ends differ by 3e308,
    // beyond DBL_MAX of about 1.8e308, so the expected direction is half of it.
    const std::vector<Case> cases = {
        {pt(1, 2, 0xAA), pt(4, 6, 0xBB), 3, 4},
        {pt(4, 6, 0xAA), pt(1, 2, 0xBB), -3, -4},
        {pt(5, 5, 0xAA), pt(5, 5, 0xBB), 1e-6, 0},  // coincident: along +x
        {pt(0, -0.0, 0xAA), pt(0, 0, 0xBB), 1e-6, 0},
        {pt(-1.5e308, 0, 0xAA), pt(1.5e308, 0, 0xBB), 1.5e308, 0},  // half scale, same line
    };
    for (const Case& c : cases) {
        Line l = PLX_MAKELINE(&c.a, &c.b);
        EXPECT_EQ(l.x, c.a.x);
        EXPECT_EQ(l.y, c.a.y);
        EXPECT_EQ(l.dx, c.dx) << c.a.x << "," << c.a.y;
        EXPECT_EQ(l.dy, c.dy);
        // Colour follows the first point; the second's 0xBB is dropped.
        EXPECT_EQ(l.colour, 0xAAu);
        EXPECT_EQ(l.style, 0x1234);
        EXPECT_EQ(l.width, 3);
    }
    Point p = pt(5, 5);
    Line same = PLX_MAKELINE(&p, &p);
    // A zero-length line still has the direction (1e-6, 0), whose angle is exactly 0.
    EXPECT_EQ(PLX_ABSANGLE(&same), 0.0);
}

TEST_F(LinesTest, DefaultStyleIsTheSignedHighHalf)
{
    // Both halves are read as signed 16-bit values: 0xFFFF becomes style −1 and 0xFFFE width −2,
    // for polar lines as for two-point lines.
    settings.styleDefaults = int32_t(0xFFFF0000u);  // solid
    settings.lineWidth = 0x0000FFFE;
    Point a = pt(0, 0), b = pt(1, 0);
    Line l = PLX_MAKELINE(&a, &b);
    EXPECT_EQ(l.style, -1);
    EXPECT_EQ(l.width, -2);
    double angle = 1.0;
    Line polar = PLX_MAKELINEPOLAR(&a, &angle);
    EXPECT_EQ(polar.style, -1);
    EXPECT_EQ(polar.width, -2);
}

// Polar lines are 100 long and, since screen y grows downward, angle π/2 gives dy = −100; at π/4
// each component is 100·cos(π/4) ≈ 70.71, and −π/2 lands where 3π/2 does.
TEST_F(LinesTest, PolarLinesAndAnglesTurnCounterClockwiseOnScreen)
{
    struct Case { double angle, dx, dy; };
    const std::vector<Case> cases = {
        {0.0, 100, 0},
        {kPi / 2, 0, -100},  // straight up on the screen
        {kPi, -100, 0},
        {3 * kPi / 2, 0, 100},
        {kPi / 4, 70.71067811865476, -70.71067811865476},
        {-kPi / 2, 0, 100},
    };
    // The point supplies the anchor and colour of every result.
    Point p = pt(3, 4, 0x123456, 7, 2);
    for (const Case& c : cases) {
        Line l = PLX_MAKELINEPOLAR(&p, &c.angle);
        EXPECT_NEAR(l.dx, c.dx, 1e-9) << c.angle;
        EXPECT_NEAR(l.dy, c.dy, 1e-9) << c.angle;
        EXPECT_EQ(l.x, 3);
        EXPECT_EQ(l.y, 4);
        EXPECT_EQ(l.colour, 0x123456u);
    }
    // MAKEANGLE adds to the direction angle of the given line.
    Line base = ln(0, 0, 0, -5, 0x1);  // up: π/2
    double quarter = kPi / 2;
    Line turned = PLX_MAKEANGLE(&p, &base, &quarter);  // π: to the left
    EXPECT_NEAR(turned.dx, -100, 1e-9);
    EXPECT_NEAR(turned.dy, 0, 1e-9);
    EXPECT_EQ(turned.colour, 0x123456u);
    EXPECT_EQ(turned.x, 3);
}

// Direction (dx, dy) becomes (−dy, dx), so (3, 4) turns to (−4, 3), a quarter turn clockwise on
// screen; the anchor comes from the point and colour, style and width from the line, so the
// point's 0xFF is dropped.
TEST(Lines, RightAngleTurnsClockwiseAndKeepsTheLinesAttributes)
{
    Point p = pt(7, 8, 0xFF);
    Line l = ln(1, 1, 3, 4, 0x00AB00, 0x0F0F, 5);
    Line r = PLX_MAKERIGHTANGLE(&p, &l);
    EXPECT_EQ(r.x, 7);
    EXPECT_EQ(r.y, 8);
    EXPECT_EQ(r.dx, -4);
    EXPECT_EQ(r.dy, 3);
    EXPECT_EQ(r.colour, 0x00AB00u);
    EXPECT_EQ(r.style, 0x0F0F);
    EXPECT_EQ(r.width, 5);
    EXPECT_NEAR(PLX_ANGLE(&r, &l), kPi / 2, 1e-12);  // l is a quarter turn counter-clockwise
}

// P moves d along the line's unit direction: (3, 4)/5 times 10 is (6, 8), taking (1, 1) to (7, 9);
// for (1e300, −1e300) the unit is (1, −1)/√2, so d = √2 gives (2, 0). Attributes come from P.
TEST(Lines, AdvanceMovesAlongTheLineOrTowardThePoint)
{
    struct Case { Point p; Line l; double d, x, y; };
    const Point p = pt(1, 1, 0xC0FFEE, 4, 3);
    const std::vector<Case> cases = {
        {p, ln(50, 50, 3, 4), 10, 7, 9},  // P need not lie on L
        {p, ln(0, 0, 3, 4), -5, -2, -3},
        {p, ln(0, 0, 300, 400), 0, 1, 1},
        {p, ln(0, 0, 0, 0), 25, 1, 1},          // no direction: stays
        {p, ln(0, 0, 1e-320, 0), 1e10, 1 + 1e10, 1},  // subnormal direction still has a sense
        {p, ln(0, 0, 1e300, -1e300), std::sqrt(2.0), 2, 0},
    };
    for (const Case& c : cases) {
        Point r = PLX_ADVANCEONLINE(&c.p, &c.l, &c.d);
        EXPECT_NEAR(r.x, c.x, kEps * std::fmax(1, std::fabs(c.x))) << c.l.dx << " d " << c.d;
        EXPECT_NEAR(r.y, c.y, kEps);
        EXPECT_EQ(r.colour, 0xC0FFEEu);
        EXPECT_EQ(r.width, 4);
        EXPECT_EQ(r.shape, 3);
    }

    // The direction here is Q − P: for Q = (4, 5) that is (3, 4), so the results match the line
    // cases above.
    struct ToCase { Point q; double d, x, y; bool undefined; };
    const std::vector<ToCase> toCases = {
        {pt(4, 5), 10, 7, 9, false},
        {pt(4, 5), -5, -2, -3, false},
        {pt(1 - 1e-16, 1), 2, -1, 1, false},  // a tiny step still has a sense
        {pt(1, 1), 2, 0, 0, true},  // toward itself: no direction
    };
    // 1 − 1e-16 rounds to the double just below 1, so the direction points left and d = 2 lands at
    // (−1, 1).
    for (const ToCase& c : toCases) {
        Point r = PLX_ADVANCETOPOINT(&p, &c.q, &c.d);
        if (c.undefined) {
            EXPECT_TRUE(isUndefined(r));
            continue;
        }
        EXPECT_NEAR(r.x, c.x, kEps);
        EXPECT_NEAR(r.y, c.y, kEps);
        EXPECT_EQ(r.colour, 0xC0FFEEu);
        EXPECT_EQ(r.shape, 3);
    }
}

// Rotation about Z = (100, 100): P, 10 to the right, goes 10 above at π/2 because screen y grows
// downward; two full turns bring it back to (110, 100), and P's attributes are kept.
TEST(Lines, RotationTurnsCounterClockwiseOnScreen)
{
    struct Case { double angle, x, y; };
    const std::vector<Case> cases = {
        {kPi / 2, 100, 90},  // right of the centre goes above it
        {kPi, 90, 100},
        {-kPi / 2, 100, 110},
        {0, 110, 100},
        {2 * kTwoPi, 110, 100},
    };
    Point p = pt(110, 100, 0x55, 2, 1), z = pt(100, 100);
    for (const Case& c : cases) {
        Point r = PLX_ROTATEPOINT(&p, &z, &c.angle);
        EXPECT_NEAR(r.x, c.x, 1e-9) << c.angle;
        EXPECT_NEAR(r.y, c.y, 1e-9) << c.angle;
        EXPECT_EQ(r.colour, 0x55u);
        EXPECT_EQ(r.width, 2);
        EXPECT_EQ(r.shape, 1);
    }
}

TEST(Lines, Distances)
{
    Point o = pt(0, 0);
    struct PointCase { Point q; double d; };
    const std::vector<PointCase> pointCases = {
        {pt(3, 4), 5},
        {pt(0, 0), 0},
        {pt(0, UNDEFINED), UNDEFINED},  // a defined point: y alone does not make it undefined
        {pt(1e200, 1e200), 1e200 * std::sqrt(2.0)},
        {pt(1e-200, 0), 1e-200},
    };
    // Tolerance is relative to the expected distance, floored at 1e-300 so the zero case still has
    // a nonzero bound.
    for (const PointCase& c : pointCases)
        EXPECT_NEAR(PLX_DISTANCE(&o, &c.q), c.d, 1e-12 * std::fmax(c.d, 1e-300)) << c.q.x;
    Point left = pt(-1.5e308, 0), right = pt(1.5e308, 0);
    // The difference 3e308 exceeds DBL_MAX, so the UNDEFINED value is expected rather than
    // infinity.
    EXPECT_EQ(PLX_DISTANCE(&left, &right), UNDEFINED);  // farther than doubles reach

    Line l = ln(2, 5, 1, 3);
    // Points (2 + t, 5 + 3t) run along the line through (2, 5) with direction (1, 3); the
    // tolerance grows with |t|.
    for (double t : {-1000.0, -1.0, 0.0, 0.5, 7.0, 12345.0}) {
        Point on = pt(2 + t, 5 + 3 * t);
        EXPECT_NEAR(PLX_LINEDISTANCE(&on, &l), 0, 1e-9 * std::fmax(1, std::fabs(t))) << t;
    }
    struct LineCase { Point p; Line l; double d; };
    const std::vector<LineCase> lineCases = {
        {pt(0, 5), ln(0, 0, 1, 0), 5},
        {pt(0, -5), ln(0, 0, 1, 0), 5},      // never negative
        {pt(0, -5), ln(0, 0, -1, 0), 5},
        {pt(3, 4), ln(0, 0, 0, 0), 5},       // no direction: distance to the anchor
        {pt(0, 7), ln(0, 0, 1e-320, 0), 7},
        {pt(1e300, 1e300), ln(0, 0, 1e300, 0), 1e300},
    };
    // Sign and size of the direction do not matter, so each distance from the x-axis is |y|.
    for (const LineCase& c : lineCases)
        EXPECT_NEAR(PLX_LINEDISTANCE(&c.p, &c.l), c.d, 1e-12 * c.d) << c.p.x << "," << c.p.y;

    // A slope of UNDEFINED means the vertical x = intercept; for y = x the point (0, 2) lies |0 −
    // 2|/√2 = √2 away, and for y = 2 the point (10, −1) lies 3 away.
    struct EquationCase { Point p; LineEquation e; double d; };
    const std::vector<EquationCase> equationCases = {
        {pt(7, 1), LineEquation{UNDEFINED, 3, 0, 0, 0}, 4},  // vertical x = 3
        {pt(0, 2), LineEquation{1, 0, 0, 0, 0}, std::sqrt(2.0)},
        {pt(10, -1), LineEquation{0, 2, 0, 0, 0}, 3},
        {pt(1, 0), LineEquation{1e200, 0, 0, 0, 0}, 1},  // steep: nearly x = 0
    };
    for (const EquationCase& c : equationCases)
        EXPECT_NEAR(PLX_LINEDISTANCEEQUAT(&c.p, &c.e), c.d, 1e-12) << c.e.slope;
}

// Direction angles are taken on screen, so (0, −1), pointing up, is π/2; every result must lie in
// [0, 2π) and not be −0.0, and the zero direction gives 0.
TEST(Lines, DirectionAnglesAndTurnsLieInZeroToTwoPi)
{
    struct Case { double dx, dy, angle; };
    const std::vector<Case> cases = {
        {1, 0, 0},
        {1, -0.0, 0},
        {0, -1, kPi / 2},
        {-1, 0, 3.1415926535897967},       // -π_exact + 2π
        {0, 1, 4.71238898038469},          // -π/2 + 2π, not 3π/2 from the exact π
        {1, -1, kPi / 4},
        {1, 1e-17, 0},                     // 2π less a rounding: still in [0, 2π)
        {1e-6, 0, 0},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        Line l = ln(0, 0, c.dx, c.dy);
        double a = PLX_ABSANGLE(&l);
        EXPECT_NEAR(a, c.angle, 1e-14) << c.dx << "," << c.dy;
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, kTwoPi);
        EXPECT_FALSE(std::signbit(a));
    }

    // Expected turns equal the second line's direction angle minus the first's, wrapped into [0,
    // 2π): east to south is 3π/2 − 0, south to east is 0 − 3π/2 + 2π = π/2.
    Line east = ln(0, 0, 1, 0), west = ln(5, 5, -2, 0), south = ln(0, 0, 0, 1), up = ln(0, 0, 0, -3);
    EXPECT_EQ(PLX_ANGLE(&east, &east), 0.0);
    EXPECT_NEAR(PLX_ANGLE(&east, &west), kPi, 1e-14);
    EXPECT_NEAR(PLX_ANGLE(&west, &east), kPi, 1e-14);
    EXPECT_NEAR(PLX_ANGLE(&east, &south), 3 * kPi / 2, 1e-14);
    EXPECT_NEAR(PLX_ANGLE(&south, &east), kPi / 2, 1e-14);
    EXPECT_NEAR(PLX_ANGLE(&east, &up), kPi / 2, 1e-14);
    Line justBelow = ln(0, 0, 1, 1e-17);
    // (1, 1e-17) has a direction angle right at the wrap between 0 and 2π, and the turn from east
    // must still land in [0, 2π).
    double t = PLX_ANGLE(&east, &justBelow);
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, kTwoPi);
}

// The arc is centred on Z with radius |P − Z| and spans span/2 either side of P's direction: P =
// (150, 100) lies at angle 0, so a span of π/2 runs from −π/4, stored as 2π − π/4, to π/4.
TEST(Lines, ArcIsCentredOnThePointAndNormalised)
{
    Point z = pt(100, 100);
    struct Case { Point p; double span, radius, start, end; };
    const std::vector<Case> cases = {
        {pt(150, 100), kPi / 2, 50, kTwoPi - kPi / 4, kPi / 4},
        {pt(100, 50), kPi, 50, 0, kPi},  // P above Z: direction π/2
        {pt(100, 150), kPi / 2, 50, 5 * kPi / 4, 7 * kPi / 4},
        {pt(150, 100), 4 * kTwoPi, 50, 0, 0},  // whole turns fall away
    };
    for (const Case& c : cases) {
        Circle k = PLX_MAKEARC(&z, &c.p, &c.span);
        EXPECT_EQ(k.x, 100);
        EXPECT_EQ(k.y, 100);
        EXPECT_NEAR(k.radius, c.radius, 1e-12);
        // fmod lets 0 and 2π compare equal in the whole-turn case.
        EXPECT_NEAR(std::fmod(k.startAngle, kTwoPi), std::fmod(c.start, kTwoPi), 1e-9) << c.p.y;
        EXPECT_NEAR(std::fmod(k.endAngle, kTwoPi), std::fmod(c.end, kTwoPi), 1e-9) << c.p.y;
        EXPECT_GE(k.startAngle, 0.0);
        EXPECT_LE(k.endAngle, kTwoPi);
    }
    // Colour from P, width sign-extended.
    Point p = pt(150, 100, 0xABCDEF, -3);
    double span = 1;
    // The point's width −3 stays −3 in the circle's 32-bit width.
    Circle k = PLX_MAKEARC(&z, &p, &span);
    EXPECT_EQ(k.colour, 0xABCDEFu);
    EXPECT_EQ(k.width, -3);
    // A huge span is reduced, not looped over turn by turn.
    for (double huge : {1e300, -1e300, 1e17}) {
        // Only the range of the angles is checked for these spans.
        Circle h = PLX_MAKEARC(&z, &p, &huge);
        EXPECT_GE(h.startAngle, 0.0);
        EXPECT_LE(h.startAngle, kTwoPi);
        EXPECT_GE(h.endAngle, 0.0);
        EXPECT_LE(h.endAngle, kTwoPi);
    }
}

// Start angle 0 puts the first end at (150, 100) and end angle π/2 at (100, 50); width 0x00010005
// leaves 5 for both points, and shape is reset to 0 over the prefilled 9.
TEST(Lines, ArcEndsLieOnTheCircleWithItsAttributes)
{
    Circle k{100, 100, 50, 0, kPi / 2, 0x123456, 0x00010005};
    Point s = pt(0, 0, 0, 0, 9), e = pt(0, 0, 0, 0, 9);
    EXPECT_EQ(arcEnds(k, s, e), 0);
    EXPECT_NEAR(s.x, 150, 1e-9);
    EXPECT_NEAR(s.y, 100, 1e-9);
    EXPECT_NEAR(e.x, 100, 1e-9);
    EXPECT_NEAR(e.y, 50, 1e-9);  // a quarter turn counter-clockwise: above
    EXPECT_EQ(s.colour, 0x123456u);
    EXPECT_EQ(e.width, 5);  // low 16 bits
    EXPECT_EQ(s.shape, 0);

    Circle gone = undefinedCircle();
    Point s2 = pt(1, 2, 0x77, 3, 4), e2 = s2;
    // The undefined circle returns kUndefinedCode and marks both ends undefined through their y.
    EXPECT_EQ(arcEnds(gone, s2, e2), kUndefinedCode);
    EXPECT_TRUE(isUndefined(s2));
    EXPECT_EQ(s2.y, UNDEFINED);
    EXPECT_EQ(e2.y, UNDEFINED);
    EXPECT_EQ(s2.colour, 0x77u);  // the rest is left alone
    EXPECT_EQ(e2.shape, 4);
}

// The far side is offset by h times the unit base direction turned to (−dy, dx): for A = (1, 1), B
// = (4, 5) that is (−4, 3)/5, times 10 is (−8, 6), giving (−7, 7) and (−4, 11).
TEST(Lines, RectangleRisesOnTheClockwiseSide)
{
    struct Case { Point a, b; double h; double a2x, a2y, b2x, b2y; };
    const std::vector<Case> cases = {
        {pt(0, 0), pt(10, 0), 5, 0, 5, 10, 5},  // rightward base: below on screen
        {pt(0, 0), pt(10, 0), -5, 0, -5, 10, -5},
        {pt(0, 0), pt(0, 10), 2, -2, 0, -2, 10},  // downward base: to the left
        {pt(1, 1), pt(4, 5), 10, -7, 7, -4, 11},
    };
    for (const Case& c : cases) {
        Point a = c.a, b = c.b;
        a.colour = 0xA;
        a.width = 1;
        b.colour = 0xB;
        b.width = 2;
        // Prefilled shapes 7 and 8 show the call writes only coordinates, colour and width.
        Point a2 = pt(0, 0, 0, 0, 7), b2 = pt(0, 0, 0, 0, 8);
        EXPECT_EQ(PLX_RECTOVER(&a, &b, &c.h, &a2, &b2), 0);
        EXPECT_NEAR(a2.x, c.a2x, 1e-12);
        EXPECT_NEAR(a2.y, c.a2y, 1e-12);
        EXPECT_NEAR(b2.x, c.b2x, 1e-12);
        EXPECT_NEAR(b2.y, c.b2y, 1e-12);
        EXPECT_EQ(a2.colour, 0xAu);
        EXPECT_EQ(b2.colour, 0xBu);
        EXPECT_EQ(a2.width, 1);
        EXPECT_EQ(b2.width, 2);
        EXPECT_EQ(a2.shape, 7);  // shape untouched
        EXPECT_EQ(b2.shape, 8);
        // The outputs may be the inputs themselves.
        EXPECT_EQ(PLX_RECTOVER(&a, &b, &c.h, &a, &b), 0);
        // With the outputs aliased to A and B, the same corners are expected as with separate
        // outputs.
        EXPECT_NEAR(a.x, c.a2x, 1e-12);
        EXPECT_NEAR(b.y, c.b2y, 1e-12);
    }
    // A base of zero length is refused; nothing to draw.
    Point a = pt(3, 3), a2 = pt(0, 0, 0x1), b2 = pt(0, 0, 0x2);
    double h = 5;
    // A base of zero length returns −1 and leaves both outputs undefined with their colours kept.
    EXPECT_EQ(PLX_RECTOVER(&a, &a, &h, &a2, &b2), -1);
    EXPECT_TRUE(isUndefined(a2));
    EXPECT_TRUE(isUndefined(b2));
    EXPECT_EQ(a2.colour, 0x1u);
}

// Slope is dy/dx and intercept y − slope·x: direction (1, 3) through (2, 5) gives 3 and 5 − 6 =
// −1; the way back anchors at (0, intercept) with direction (1, slope).
TEST(Lines, EquationAndVectorialFormsConvertBothWays)
{
    Line l = ln(2, 5, 1, 3, 0x11, 0x0F0F, 6);
    LineEquation e = PLX_VECTORIALTOEQUAT(&l);
    EXPECT_EQ(e.slope, 3);
    EXPECT_EQ(e.intercept, -1);
    EXPECT_EQ(e.colour, 0x11u);
    EXPECT_EQ(e.width, 6);  // each value to its namesake
    EXPECT_EQ(e.style, 0x0F0F);
    Line back = PLX_EQUATTOVECTORIAL(&e);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, -1);
    EXPECT_EQ(back.dx, 1);
    EXPECT_EQ(back.dy, 3);
    EXPECT_EQ(back.width, 6);
    EXPECT_EQ(back.style, 0x0F0F);

    Line vertical = ln(4, 9, 0, -2);
    // A vertical line stores slope UNDEFINED and its x as intercept; back, it anchors at (x, x)
    // with direction (0, 1), as the expected (4, 4) shows.
    LineEquation ve = PLX_VECTORIALTOEQUAT(&vertical);
    EXPECT_EQ(ve.slope, UNDEFINED);
    EXPECT_EQ(ve.intercept, 4);
    Line vback = PLX_EQUATTOVECTORIAL(&ve);
    EXPECT_EQ(vback.x, 4);
    EXPECT_EQ(vback.y, 4);
    EXPECT_EQ(vback.dx, 0);
    EXPECT_EQ(vback.dy, 1);

    // Too steep for a slope in doubles: the vertical form through the anchor.
    Line steep = ln(4, 9, 1e-320, 1);
    // dy/dx = 1/1e-320 overflows the doubles, so the vertical form through x = 4 is expected.
    LineEquation se = PLX_VECTORIALTOEQUAT(&steep);
    EXPECT_EQ(se.slope, UNDEFINED);
    EXPECT_EQ(se.intercept, 4);
}

}  // namespace
