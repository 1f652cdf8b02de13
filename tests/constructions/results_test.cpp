// Construction results: the records each construction computes, their attributes and defaults,
// the degenerate cases, and compute-only mode (same records as mode 0, nothing drawn).
#include <cmath>
#include <cstring>
#include <functional>

#include "constructions/constructions.h"
#include "geometry/geometry.h"
#include "tests/animation/fixture.h"

namespace {

using namespace plxtest;

// Each test begins from a fresh start of the headless fixture.
class Results : public Headless {
protected:
    void SetUp() override {
        PLX_INIT();
        start("");
    }
};

template <typename R>
bool sameRecord(const R& a, const R& b) {
    // Compares every byte, padding included, so both records must come from paths that fill them
    // the same way.
    return std::memcmp(&a, &b, sizeof(R)) == 0;
}

// The anchor must match to 1e-6; the direction is looser at 1e-2 because the expected values are
// rounded, as with 86.6025.
void expectLine(const Line& l, double x, double y, double dx, double dy, const char* what) {
    EXPECT_NEAR(l.x, x, 1e-6) << what;
    EXPECT_NEAR(l.y, y, 1e-6) << what;
    EXPECT_NEAR(l.dx, dx, 1e-2) << what;
    EXPECT_NEAR(l.dy, dy, 1e-2) << what;
}

TEST_F(Results, LineConstructions) {
    int32_t event = 0;
    Point p1 = pt(10, 20, 0x00FF00), p2 = pt(110, 20);
    // Colour -1 takes lineColour; a given colour wins over P1's.
    settings.lineColour = 0x010101;
    // Mode 4 only computes, so no page is needed.
    Line n = makeLine(Stage{{nullptr, 0, 0}, 4, event}, p1, p2, Pen{});
    expectLine(n, 10, 20, 100, 0, "line");
    EXPECT_EQ(n.colour, 0x010101u);
    EXPECT_EQ(n.style, -1);
    EXPECT_EQ(n.width, 1);
    // Pen fields go in the order style, colour, width.
    n = makeLine(Stage{{nullptr, 0, 0}, 4, event}, p1, p2, Pen{0x0F0F, 0x00FF0000, 3});
    EXPECT_EQ(n.colour, 0xFF0000u);
    EXPECT_EQ(n.style, 0x0F0F);
    EXPECT_EQ(n.width, 3);
    // Coincident points: direction (1e-6, 0).
    n = makeLine(Stage{{nullptr, 0, 0}, 4, event}, p1, p1, Pen{});
    EXPECT_EQ(n.dx, 1e-6);
    EXPECT_EQ(n.dy, 0.0);

    // At 90 degrees to a rightward line: straight up the screen.
    Line l = ln(0, 100, 1, 0);
    n = makeLinePolar(Stage{{nullptr, 0, 0}, 4, event}, pt(50, 50), l, kAngle90, Pen{});
    expectLine(n, 50, 50, 0, -100, "polar");

    // Start segments: 100 pixels at 0 degrees, then straight up.
    Point q = pt(0, 0);
    // Q takes P's colour, width and shape, as the checks below show.
    Point p = pt(10, 10, 0x123456, 5, 3);
    // 6553600 is 100 * 65536, which is 100 pixels, so Q = (10 + 100, 10) = (110, 10).
    n = makeStartLine(Stage{{nullptr, 0, 0}, 4, event}, p, q, 0, 6553600, Pen{});
    expectLine(n, 10, 10, 100, 0, "start at 0");
    EXPECT_NEAR(q.x, 110, 1e-9);
    EXPECT_NEAR(q.y, 10, 1e-9);
    EXPECT_EQ(q.colour, 0x123456u);
    EXPECT_EQ(q.width, 5);
    EXPECT_EQ(q.shape, 3);
    // Screen y grows downward, so 100 pixels straight up gives Q = (10, 10 - 100) = (10, -90).
    n = makeStartLine(Stage{{nullptr, 0, 0}, 4, event}, p, q, kAngle90, 6553600, Pen{});
    EXPECT_NEAR(q.x, 10, 1e-9);
    EXPECT_NEAR(q.y, -90, 1e-9);
    expectLine(n, 10, 10, 0, -100, "start up");
    // Length 0 keeps the direction of the angle, so the line is still usable.
    n = makeStartLine(Stage{{nullptr, 0, 0}, 4, event}, p, q, kAngle90, 0, Pen{});
    EXPECT_NEAR(q.y, 10, 1e-12);
    EXPECT_NEAR(n.dx, 0, 1e-15);
    EXPECT_LT(n.dy, 0);
    // An undefined P leaves Q as it was.
    Point before = q;
    // Mode 0 with an undefined P: the line is undefined and Q must come back byte for byte
    // unchanged.
    n = makeStartLine(Stage{{nullptr, 0, 0}, 0, event}, undefinedPoint(), q, 0, 6553600, Pen{});
    EXPECT_TRUE(isUndefined(n));
    EXPECT_TRUE(sameRecord(q, before));
}

TEST_F(Results, CircleConstructions) {
    int32_t event = 0;
    // The radius is the distance to P: (30, 40) gives 50. A start of -1 gives start = end = 0, the
    // whole circle.
    Circle k = makeCircleP(Stage{{nullptr, 0, 0}, 4, event}, pt(100, 100), pt(130, 140), -1, 23040, Pen{});
    EXPECT_DOUBLE_EQ(k.radius, 50);
    EXPECT_EQ(k.startAngle, 0.0);
    EXPECT_EQ(k.endAngle, 0.0);
    EXPECT_EQ(k.colour, 0x010101u);
    EXPECT_EQ(k.width, 1);
    // Start 0 and end 23040 units (90 degrees) give the quarter from 0 to pi/2.
    k = makeCircleP(Stage{{nullptr, 0, 0}, 4, event}, pt(100, 100), pt(130, 140), 0, 23040,
                    Pen{-1, 0x00FF00, 4});
    EXPECT_EQ(k.startAngle, 0.0);
    EXPECT_NEAR(k.endAngle, kPi / 2, 1e-9);
    EXPECT_EQ(k.width, 4);

    // The tangent circle about (100, 100) touching the row y = 150; a centre on the line.
    k = makeCircleTangent(Stage{{nullptr, 0, 0}, 4, event}, pt(100, 100), ln(0, 150, 1, 0), -1, 0, Pen{});
    EXPECT_NEAR(k.radius, 50, 1e-9);
    k = makeCircleTangent(Stage{{nullptr, 0, 0}, 4, event}, pt(100, 150), ln(0, 150, 1, 0), -1, 0, Pen{});
    EXPECT_NEAR(k.radius, 0, 1e-9);

    // A span of 90 degrees about P's direction (angle 0) runs 45 degrees on each side: from 7pi/4
    // to pi/4.
    k = makeArc(Stage{{nullptr, 0, 0}, 4, event}, pt(100, 100), pt(150, 100), 23040, Pen{});
    EXPECT_NEAR(k.radius, 50, 1e-9);
    EXPECT_NEAR(k.startAngle, 7 * kPi / 4, 1e-9);
    EXPECT_NEAR(k.endAngle, kPi / 4, 1e-9);

    // Two lines of one direction: start = end = 0, the whole circle (far off the page).
    k = makeArcLines(Stage{{nullptr, 0, 0}, 4, event}, ln(0, 0, 1, 0), ln(0, 50, 1, 0), 1310720, Pen{});
    EXPECT_EQ(k.startAngle, 0.0);
    EXPECT_EQ(k.endAngle, 0.0);
    // The row y = 50 and the upward column x = 50 meet at (50, 50). The radius is 20 and the arc
    // runs from 0 to pi/2.
    k = makeArcLines(Stage{{nullptr, 0, 0}, 4, event}, ln(0, 50, 1, 0), ln(50, 0, 0, -1), 1310720, Pen{});
    EXPECT_NEAR(k.x, 50, 1e-9);
    EXPECT_NEAR(k.y, 50, 1e-9);
    EXPECT_NEAR(k.radius, 20, 1e-12);
    EXPECT_NEAR(k.startAngle, 0, 1e-12);
    EXPECT_NEAR(k.endAngle, kPi / 2, 1e-12);
}

TEST_F(Results, CompassConstructions) {
    int32_t event = 0;
    // The perpendicular bisector of (0, 0)-(100, 0) runs down the screen through (50, 0); its
    // colour -1 is auxColour, while the bisector's is lineColour.
    Line r = makeMidLine(Stage{{nullptr, 0, 0}, 4, event}, pt(0, 0), pt(100, 0), Pen{});
    expectLine(r, 50, 0, 0, 100, "midline");
    EXPECT_EQ(r.colour, 0xC0C0C0u);

    struct Bisector {
        const char* name;
        Line l1, l2;
        double x, y, dx, dy;
    };
    // Swapping L1 and L2 turns the right-angle bisector into its reflex opposite, (-75, 75). Lines
    // of one direction return L1 itself.
    const Bisector bisectors[] = {
        {"right angle", ln(0, 0, 1, 0), ln(0, 0, 0, -1), 0, 0, 75, -75},
        {"reflex", ln(0, 0, 0, -1), ln(0, 0, 1, 0), 0, 0, -75, 75},
        {"same direction: L1", ln(5, 7, 2, 1), ln(50, 0, 4, 2), 5, 7, 2, 1},
        // L1's direction turned clockwise, reversed as the turn of exactly opposite lines is
        // measured a hair above the program's π.
        {"opposite: perpendicular at L1's anchor", ln(5, 7, 2, 0), ln(50, 30, -3, 0), 5, 7, 0, 2},
    };
    for (const Bisector& b : bisectors) {
        r = makeBisector(Stage{{nullptr, 0, 0}, 4, event}, b.l1, b.l2, Pen{-1, -1, 2});
        // Only the exactly opposite entry has dx == 0. Its expected dy changes sign when PLX_ANGLE
        // measures the turn above kPi.
        double flip = PLX_ANGLE(&b.l1, &b.l2) > kPi && b.dx == 0 ? -1 : 1;
        expectLine(r, b.x, b.y, b.dx, flip * b.dy, b.name);
        EXPECT_EQ(r.colour, 0x010101u) << b.name;
        EXPECT_EQ(r.width, 2) << b.name;
    }

    // Tangents from (200, 0) to the circle of radius 100 about the origin touch at (50, ±86.60):
    // t below the centre on the screen, the result above.
    Circle k{0, 0, 100, 0, 0, 0x000080, 1};
    // t is filled beforehand with values that the call must replace, its colour included.
    Line t = ln(1, 2, 3, 4, 0x777777, 5, 6);
    // At distance 200 the contact points lie at x = 100^2 / 200 = 50 and y = +-sqrt(100^2 - 50^2)
    // = +-86.60, so each direction from P is (-150, +-86.60).
    r = makeTangent(Stage{{nullptr, 0, 0}, 4, event}, pt(200, 0), k, t, Pen{-1, 0x800000, -1});
    expectLine(t, 200, 0, -150, 86.6025, "t");
    expectLine(r, 200, 0, -150, -86.6025, "result");
    EXPECT_EQ(t.colour, 0x800000u);
    EXPECT_EQ(r.colour, 0x800000u);
    // At radius + 0.4: one tangent, in t; the result stays undefined.
    r = makeTangent(Stage{{nullptr, 0, 0}, 4, event}, pt(100.4, 0), k, t, Pen{});
    EXPECT_TRUE(isUndefined(r));
    expectLine(t, 100.4, 0, 0, 100.4, "one tangent");
    // Inside: both undefined, t only in x and y.
    t = ln(1, 2, 3, 4, 0x777777, 5, 6);
    // (30, 40) is 50 from the centre, inside the radius of 100.
    r = makeTangent(Stage{{nullptr, 0, 0}, 4, event}, pt(30, 40), k, t, Pen{});
    EXPECT_TRUE(isUndefined(r));
    EXPECT_EQ(t.x, UNDEFINED);
    EXPECT_EQ(t.y, UNDEFINED);
    EXPECT_EQ(t.dx, 3);
    EXPECT_EQ(t.dy, 4);
}

// Every construction with mode 3 gives the record of mode 0 and leaves page and screen alone.
TEST_F(Results, ComputeOnlyGivesTheRecordsOfMode0AndDrawsNothing) {
    using Run = std::function<std::vector<uint8_t>(const Stage&)>;
    // The records are turned into their raw bytes so that results from different modes compare
    // exactly.
    auto line = [](const Line& l) { return std::vector<uint8_t>((const uint8_t*)&l, (const uint8_t*)&l + sizeof l); };
    auto circle = [](const Circle& k) { return std::vector<uint8_t>((const uint8_t*)&k, (const uint8_t*)&k + sizeof k); };
    const Point a = pt(200, 150), b = pt(420, 220);
    const Line l1 = ln(100, 300, 1, -0.2), l2 = ln(100, 300, 1, -1.5);
    const Circle k{320, 180, 80, 0, 0, 0x000080, 1};
    const std::pair<const char*, Run> runs[] = {
        {"line", [&](const Stage& s) { return line(makeLine(s, a, b, Pen{})); }},
        {"polar 90", [&](const Stage& s) { return line(makeLinePolar(s, a, l1, kAngle90, Pen{})); }},
        {"polar 30", [&](const Stage& s) { return line(makeLinePolar(s, a, l1, 7680, Pen{})); }},
        {"start", [&](const Stage& s) {
             // Q starts at A so that its written value is compared as well.
             Point q = a;
             // 5000 units is about 19.5 degrees, and 9000000 / 65536 is about 137.3 pixels.
             auto r = line(makeStartLine(s, a, q, 5000, 9000000, Pen{}));
             // The end point's bytes are appended, so a difference in Q also fails the comparison.
             auto qs = std::vector<uint8_t>((const uint8_t*)&q, (const uint8_t*)&q + sizeof q);
             r.insert(r.end(), qs.begin(), qs.end());
             return r;
         }},
        {"circle", [&](const Stage& s) { return circle(makeCircleP(s, a, b, -1, 0, Pen{})); }},
        {"tangent circle", [&](const Stage& s) { return circle(makeCircleTangent(s, a, l1, 0, 9000, Pen{})); }},
        {"arc", [&](const Stage& s) { return circle(makeArc(s, a, b, 12000, Pen{})); }},
        {"arc of lines", [&](const Stage& s) { return circle(makeArcLines(s, l1, l2, 3276800, Pen{})); }},
        {"midline", [&](const Stage& s) { return line(makeMidLine(s, a, b, Pen{})); }},
        {"bisector", [&](const Stage& s) { return line(makeBisector(s, l1, l2, Pen{})); }},
        {"tangents", [&](const Stage& s) {
             Line t{};
             auto r = line(makeTangent(s, b, k, t, Pen{}));
             // The second tangent, written into t, is compared along with the result.
             auto ts = line(t);
             r.insert(r.end(), ts.begin(), ts.end());
             return r;
         }},
    };
    for (const auto& [name, run] : runs) {
        SCOPED_TRACE(name);
        // drawn receives the kAtOnce drawing; untouched is used for every other mode, and blank is
        // the reference for a page that was never drawn on.
        Image drawn(640, 360), untouched(640, 360);
        Image blank(untouched.get());
        // The events start at 1, so a run that resets them to 0 can be seen.
        int32_t e0 = 1, e3 = 1;
        std::vector<uint8_t> atOnce = run(Stage{{drawn.get(), 0, 60}, kAtOnce, e0});
        // Snapshot of the screen: 4 header bytes plus 640 x 480 two-byte pixels.
        std::vector<uint8_t> before(screen(), screen() + 4 + 640 * 480 * 2);
        double t0 = now();
        // 3 and the out-of-range modes 4, -1 and 99 must all give the kAtOnce record without
        // drawing.
        for (int32_t mode : {3, 4, -1, 99}) {
            EXPECT_EQ(run(Stage{{untouched.get(), 0, 60}, mode, e3}), atOnce) << "mode " << mode;
            EXPECT_EQ(e3, 0);
        }
        EXPECT_EQ(e0, 0);
        // The kAtOnce run must really draw, or the equal records would prove nothing.
        EXPECT_FALSE(blank.sameAs(drawn.get()));
        EXPECT_TRUE(blank.sameAs(untouched.get()));
        EXPECT_EQ(std::memcmp(before.data(), screen(), before.size()), 0);
        // The clock must not move: no animation ran.
        EXPECT_EQ(now(), t0);
    }
}

TEST_F(Results, UndefinedInputsGiveUndefinedResultsAndDrawNothing) {
    Image page(640, 360);
    Image blank(page.get());
    const Point u = undefinedPoint(), a = pt(100, 100);
    const Line ul = undefinedLine(), l = ln(0, 200, 1, 0);
    const Circle uk = undefinedCircle(), k{300, 200, 50, 0, 0, 0, 1};
    for (int32_t mode : {0, 1, 2}) {
        // Starts at 7 so that the reset to 0 shows after the first call and again after the last.
        int32_t e = 7;
        Point q = a;
        Line t = l;
        EXPECT_TRUE(isUndefined(makeLine(Stage{{page.get(), 0, 0}, mode, e}, a, u, Pen{})));
        EXPECT_EQ(e, 0);
        EXPECT_TRUE(isUndefined(makeLinePolar(Stage{{page.get(), 0, 0}, mode, e}, a, ul, kAngle90, Pen{})));
        EXPECT_TRUE(isUndefined(makeStartLine(Stage{{page.get(), 0, 0}, mode, e}, u, q, 0, 65536, Pen{})));
        EXPECT_TRUE(isUndefined(makeCircleP(Stage{{page.get(), 0, 0}, mode, e}, u, a, -1, 0, Pen{})));
        EXPECT_TRUE(isUndefined(makeCircleTangent(Stage{{page.get(), 0, 0}, mode, e}, a, ul, -1, 0, Pen{})));
        EXPECT_TRUE(isUndefined(makeArc(Stage{{page.get(), 0, 0}, mode, e}, a, u, 9000, Pen{})));
        EXPECT_TRUE(isUndefined(makeArcLines(Stage{{page.get(), 0, 0}, mode, e}, ul, l, 65536, Pen{})));
        EXPECT_TRUE(isUndefined(makeMidLine(Stage{{page.get(), 0, 0}, mode, e}, u, a, Pen{})));
        EXPECT_TRUE(isUndefined(makeBisector(Stage{{page.get(), 0, 0}, mode, e}, l, ul, Pen{})));
        EXPECT_TRUE(isUndefined(makeTangent(Stage{{page.get(), 0, 0}, mode, e}, a, uk, t, Pen{})));
        // With an undefined circle, t becomes undefined as a whole, unlike the inside case, where
        // only x and y are.
        EXPECT_TRUE(isUndefined(t));
        // An undefined P with a defined circle also gives an undefined result.
        EXPECT_TRUE(isUndefined(makeTangent(Stage{{page.get(), 0, 0}, mode, e}, u, k, t, Pen{})));
        EXPECT_EQ(e, 0);
    }
    EXPECT_TRUE(blank.sameAs(page.get()));
    // None of the modes 0 to 2 advanced the clock, since nothing was drawn or animated.
    EXPECT_EQ(now(), 0.0);
}

}  // namespace

namespace {

// The exported routines hand every argument, in its place, to the constructions.
TEST_F(Results, ExportedRoutinesTakeTheirArgumentsInOrder) {
    uint8_t* page = nullptr;
    // Compute-only mode needs no page. event starts at 9 so that it can be seen to be reset.
    int32_t x = 0, y = 60, mode = kComputeOnly, event = 9;
    const Point a = pt(200, 150, 0x0A0B0C, 3, 2), b = pt(420, 220);
    const Line l1 = ln(100, 300, 1, -0.2), l2 = ln(100, 300, 1, -1.5);
    const Circle k{320, 180, 80, 0, 0, 0x000080, 1};
    int32_t style = 0x3333, colour = 0x123456, width = 3, angle = 7000, length = 5000000,
            start = 1000, end = 30000, span = 12000, radius = 2000000;
    int32_t e = 0;
    // Every export takes pointers in the order page, x, y, the inputs, then the pen's style,
    // colour and width, then mode and event.
    EXPECT_TRUE(sameRecord(PLXS_MAKELINE(&page, &x, &y, &a, &b, &style, &colour, &width, &mode, &event),
                           makeLine(Stage{{page, x, y}, mode, e}, a, b, Pen{style, colour, width})));
    EXPECT_EQ(event, 0);
    EXPECT_TRUE(sameRecord(PLXS_MAKELINEPOLAR(&page, &x, &y, &a, &l1, &angle, &style, &colour, &width, &mode, &event),
                           makeLinePolar(Stage{{page, x, y}, mode, e}, a, l1, angle,
                                         Pen{style, colour, width})));
    // Separate end points let the export's Q be compared with the direct call's.
    Point q1{}, q2{};
    EXPECT_TRUE(sameRecord(PLXS_MAKESTARTLINE(&page, &x, &y, &a, &q1, &angle, &length, &style, &colour, &width, &mode, &event),
                           makeStartLine(Stage{{page, x, y}, mode, e}, a, q2, angle, length,
                                         Pen{style, colour, width})));
    EXPECT_TRUE(sameRecord(q1, q2));
    // The end may be written over the start point itself.
    Point same = pt(10, 10, 0x123456, 5, 3);
    // 6553600 is 100 pixels at 0 degrees.
    int32_t zero = 0, hundred = 6553600;
    Line fromSame = PLXS_MAKESTARTLINE(&page, &x, &y, &same, &same, &zero, &hundred, &style, &colour,
                                       &width, &mode, &event);
    expectLine(fromSame, 10, 10, 100, 0, "start over its own point");
    // The line still starts at (10, 10) while same.x has become 110, so P is read before Q is
    // written.
    EXPECT_NEAR(same.x, 110, 1e-9);
    // Circle exports take no style, so the direct call is given -1 in its place.
    EXPECT_TRUE(sameRecord(PLXS_MAKECIRCLEP(&page, &x, &y, &a, &b, &colour, &width, &start, &end, &mode, &event),
                           makeCircleP(Stage{{page, x, y}, mode, e}, a, b, start, end,
                                       Pen{-1, colour, width})));
    EXPECT_TRUE(sameRecord(PLXS_MAKECIRCLETANGENT(&page, &x, &y, &a, &l1, &colour, &width, &start, &end, &mode, &event),
                           makeCircleTangent(Stage{{page, x, y}, mode, e}, a, l1, start, end,
                                             Pen{-1, colour, width})));
    EXPECT_TRUE(sameRecord(PLXS_MAKEARC(&page, &x, &y, &a, &b, &colour, &width, &span, &mode, &event),
                           makeArc(Stage{{page, x, y}, mode, e}, a, b, span, Pen{-1, colour, width})));
    // 2000000 / 65536 is about 30.5 pixels.
    EXPECT_TRUE(sameRecord(PLXS_MAKEARCLINES(&page, &x, &y, &l1, &l2, &radius, &colour, &width, &mode, &event),
                           makeArcLines(Stage{{page, x, y}, mode, e}, l1, l2, radius,
                                        Pen{-1, colour, width})));
    EXPECT_TRUE(sameRecord(PLXS_MAKEMIDLINE(&page, &x, &y, &a, &b, &style, &colour, &width, &mode, &event),
                           makeMidLine(Stage{{page, x, y}, mode, e}, a, b, Pen{style, colour, width})));
    EXPECT_TRUE(sameRecord(PLXS_MAKEBISECTOR(&page, &x, &y, &l1, &l2, &style, &colour, &width, &mode, &event),
                           makeBisector(Stage{{page, x, y}, mode, e}, l1, l2, Pen{style, colour, width})));
    Line t1{}, t2{};
    EXPECT_TRUE(sameRecord(PLXS_MAKETANGENT(&page, &x, &y, &b, &k, &t1, &style, &colour, &width, &mode, &event),
                           makeTangent(Stage{{page, x, y}, mode, e}, b, k, t2, Pen{style, colour, width})));
    EXPECT_TRUE(sameRecord(t1, t2));
    // The attributes arrived where they belong.
    Circle arc = makeArc(Stage{{page, x, y}, mode, e}, a, b, span, Pen{-1, colour, width});
    EXPECT_EQ(arc.colour, 0x123456u);
    EXPECT_EQ(arc.width, 3);
    // Adding 2 * kTwoPi before fmod keeps the span positive across the wrap at zero. 12000 units
    // is 46.875 degrees.
    EXPECT_NEAR(std::fmod(arc.endAngle - arc.startAngle + 2 * kTwoPi, kTwoPi), span * kRadiansPerAngleUnit, 1e-9);
    Line line = makeLine(Stage{{page, x, y}, mode, e}, a, b, Pen{style, colour, width});
    EXPECT_EQ(line.style, 0x3333);
    EXPECT_EQ(line.width, 3);
}

}  // namespace
