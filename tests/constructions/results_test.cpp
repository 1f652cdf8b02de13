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

class Results : public Headless {
protected:
    void SetUp() override {
        PLX_INIT();
        start("");
    }
};

template <typename R>
bool sameRecord(const R& a, const R& b) {
    return std::memcmp(&a, &b, sizeof(R)) == 0;
}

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
    Line n = makeLine(nullptr, 0, 0, p1, p2, -1, -1, -1, 4, event);
    expectLine(n, 10, 20, 100, 0, "line");
    EXPECT_EQ(n.colour, 0x010101u);
    EXPECT_EQ(n.style, -1);
    EXPECT_EQ(n.width, 1);
    n = makeLine(nullptr, 0, 0, p1, p2, 0x0F0F, 0x00FF0000, 3, 4, event);
    EXPECT_EQ(n.colour, 0xFF0000u);
    EXPECT_EQ(n.style, 0x0F0F);
    EXPECT_EQ(n.width, 3);
    // Coincident points: direction (1e-6, 0).
    n = makeLine(nullptr, 0, 0, p1, p1, -1, -1, -1, 4, event);
    EXPECT_EQ(n.dx, 1e-6);
    EXPECT_EQ(n.dy, 0.0);

    // At 90 degrees to a rightward line: straight up the screen.
    Line l = ln(0, 100, 1, 0);
    n = makeLinePolar(nullptr, 0, 0, pt(50, 50), l, kAngle90, -1, -1, -1, 4, event);
    expectLine(n, 50, 50, 0, -100, "polar");

    // Start segments: 100 pixels at 0 degrees, then straight up.
    Point q = pt(0, 0);
    Point p = pt(10, 10, 0x123456, 5, 3);
    n = makeStartLine(nullptr, 0, 0, p, q, 0, 6553600, -1, -1, -1, 4, event);
    expectLine(n, 10, 10, 100, 0, "start at 0");
    EXPECT_NEAR(q.x, 110, 1e-9);
    EXPECT_NEAR(q.y, 10, 1e-9);
    EXPECT_EQ(q.colour, 0x123456u);
    EXPECT_EQ(q.width, 5);
    EXPECT_EQ(q.shape, 3);
    n = makeStartLine(nullptr, 0, 0, p, q, kAngle90, 6553600, -1, -1, -1, 4, event);
    EXPECT_NEAR(q.x, 10, 1e-9);
    EXPECT_NEAR(q.y, -90, 1e-9);
    expectLine(n, 10, 10, 0, -100, "start up");
    // Length 0 keeps the direction of the angle, so the line is still usable.
    n = makeStartLine(nullptr, 0, 0, p, q, kAngle90, 0, -1, -1, -1, 4, event);
    EXPECT_NEAR(q.y, 10, 1e-12);
    EXPECT_NEAR(n.dx, 0, 1e-15);
    EXPECT_LT(n.dy, 0);
    // An undefined P leaves Q as it was.
    Point before = q;
    n = makeStartLine(nullptr, 0, 0, undefinedPoint(), q, 0, 6553600, -1, -1, -1, 0, event);
    EXPECT_TRUE(isUndefined(n));
    EXPECT_TRUE(sameRecord(q, before));
}

TEST_F(Results, CircleConstructions) {
    int32_t event = 0;
    Circle k = makeCircleP(nullptr, 0, 0, pt(100, 100), pt(130, 140), -1, -1, -1, 23040, 4, event);
    EXPECT_DOUBLE_EQ(k.radius, 50);
    EXPECT_EQ(k.startAngle, 0.0);
    EXPECT_EQ(k.endAngle, 0.0);
    EXPECT_EQ(k.colour, 0x010101u);
    EXPECT_EQ(k.width, 1);
    k = makeCircleP(nullptr, 0, 0, pt(100, 100), pt(130, 140), 0x00FF00, 4, 0, 23040, 4, event);
    EXPECT_EQ(k.startAngle, 0.0);
    EXPECT_NEAR(k.endAngle, kPi / 2, 1e-9);
    EXPECT_EQ(k.width, 4);

    // The tangent circle about (100, 100) touching the row y = 150; a centre on the line.
    k = makeCircleTangent(nullptr, 0, 0, pt(100, 100), ln(0, 150, 1, 0), -1, -1, -1, 0, 4, event);
    EXPECT_NEAR(k.radius, 50, 1e-9);
    k = makeCircleTangent(nullptr, 0, 0, pt(100, 150), ln(0, 150, 1, 0), -1, -1, -1, 0, 4, event);
    EXPECT_NEAR(k.radius, 0, 1e-9);

    k = makeArc(nullptr, 0, 0, pt(100, 100), pt(150, 100), -1, -1, 23040, 4, event);
    EXPECT_NEAR(k.radius, 50, 1e-9);
    EXPECT_NEAR(k.startAngle, 7 * kPi / 4, 1e-9);
    EXPECT_NEAR(k.endAngle, kPi / 4, 1e-9);

    // Two lines of one direction: start = end = 0, the whole circle (far off the page).
    k = makeArcLines(nullptr, 0, 0, ln(0, 0, 1, 0), ln(0, 50, 1, 0), 1310720, -1, -1, 4, event);
    EXPECT_EQ(k.startAngle, 0.0);
    EXPECT_EQ(k.endAngle, 0.0);
    k = makeArcLines(nullptr, 0, 0, ln(0, 50, 1, 0), ln(50, 0, 0, -1), 1310720, -1, -1, 4, event);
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
    Line r = makeMidLine(nullptr, 0, 0, pt(0, 0), pt(100, 0), -1, -1, -1, 4, event);
    expectLine(r, 50, 0, 0, 100, "midline");
    EXPECT_EQ(r.colour, 0xC0C0C0u);

    struct Bisector {
        const char* name;
        Line l1, l2;
        double x, y, dx, dy;
    };
    const Bisector bisectors[] = {
        {"right angle", ln(0, 0, 1, 0), ln(0, 0, 0, -1), 0, 0, 75, -75},
        {"reflex", ln(0, 0, 0, -1), ln(0, 0, 1, 0), 0, 0, -75, 75},
        {"same direction: L1", ln(5, 7, 2, 1), ln(50, 0, 4, 2), 5, 7, 2, 1},
        // L1's direction turned clockwise, reversed as the turn of exactly opposite lines is
        // measured a hair above the program's π.
        {"opposite: perpendicular at L1's anchor", ln(5, 7, 2, 0), ln(50, 30, -3, 0), 5, 7, 0, 2},
    };
    for (const Bisector& b : bisectors) {
        r = makeBisector(nullptr, 0, 0, b.l1, b.l2, -1, -1, 2, 4, event);
        double flip = PLX_ANGLE(&b.l1, &b.l2) > kPi && b.dx == 0 ? -1 : 1;
        expectLine(r, b.x, b.y, b.dx, flip * b.dy, b.name);
        EXPECT_EQ(r.colour, 0x010101u) << b.name;
        EXPECT_EQ(r.width, 2) << b.name;
    }

    // Tangents from (200, 0) to the circle of radius 100 about the origin touch at (50, ±86.60):
    // t below the centre on the screen, the result above.
    Circle k{0, 0, 100, 0, 0, 0x000080, 1};
    Line t = ln(1, 2, 3, 4, 0x777777, 5, 6);
    r = makeTangent(nullptr, 0, 0, pt(200, 0), k, t, -1, 0x800000, -1, 4, event);
    expectLine(t, 200, 0, -150, 86.6025, "t");
    expectLine(r, 200, 0, -150, -86.6025, "result");
    EXPECT_EQ(t.colour, 0x800000u);
    EXPECT_EQ(r.colour, 0x800000u);
    // At radius + 0.4: one tangent, in t; the result stays undefined.
    r = makeTangent(nullptr, 0, 0, pt(100.4, 0), k, t, -1, -1, -1, 4, event);
    EXPECT_TRUE(isUndefined(r));
    expectLine(t, 100.4, 0, 0, 100.4, "one tangent");
    // Inside: both undefined, t only in x and y.
    t = ln(1, 2, 3, 4, 0x777777, 5, 6);
    r = makeTangent(nullptr, 0, 0, pt(30, 40), k, t, -1, -1, -1, 4, event);
    EXPECT_TRUE(isUndefined(r));
    EXPECT_EQ(t.x, UNDEFINED);
    EXPECT_EQ(t.y, UNDEFINED);
    EXPECT_EQ(t.dx, 3);
    EXPECT_EQ(t.dy, 4);
}

// Every construction with mode 3 gives the record of mode 0 and leaves page and screen alone.
TEST_F(Results, ComputeOnlyGivesTheRecordsOfMode0AndDrawsNothing) {
    using Run = std::function<std::vector<uint8_t>(uint8_t*, int32_t, int32_t&)>;
    auto line = [](const Line& l) { return std::vector<uint8_t>((const uint8_t*)&l, (const uint8_t*)&l + sizeof l); };
    auto circle = [](const Circle& k) { return std::vector<uint8_t>((const uint8_t*)&k, (const uint8_t*)&k + sizeof k); };
    const Point a = pt(200, 150), b = pt(420, 220);
    const Line l1 = ln(100, 300, 1, -0.2), l2 = ln(100, 300, 1, -1.5);
    const Circle k{320, 180, 80, 0, 0, 0x000080, 1};
    const std::pair<const char*, Run> runs[] = {
        {"line", [&](uint8_t* pg, int32_t m, int32_t& e) { return line(makeLine(pg, 0, 60, a, b, -1, -1, -1, m, e)); }},
        {"polar 90", [&](uint8_t* pg, int32_t m, int32_t& e) { return line(makeLinePolar(pg, 0, 60, a, l1, kAngle90, -1, -1, -1, m, e)); }},
        {"polar 30", [&](uint8_t* pg, int32_t m, int32_t& e) { return line(makeLinePolar(pg, 0, 60, a, l1, 7680, -1, -1, -1, m, e)); }},
        {"start", [&](uint8_t* pg, int32_t m, int32_t& e) {
             Point q = a;
             auto r = line(makeStartLine(pg, 0, 60, a, q, 5000, 9000000, -1, -1, -1, m, e));
             auto qs = std::vector<uint8_t>((const uint8_t*)&q, (const uint8_t*)&q + sizeof q);
             r.insert(r.end(), qs.begin(), qs.end());
             return r;
         }},
        {"circle", [&](uint8_t* pg, int32_t m, int32_t& e) { return circle(makeCircleP(pg, 0, 60, a, b, -1, -1, -1, 0, m, e)); }},
        {"tangent circle", [&](uint8_t* pg, int32_t m, int32_t& e) { return circle(makeCircleTangent(pg, 0, 60, a, l1, -1, -1, 0, 9000, m, e)); }},
        {"arc", [&](uint8_t* pg, int32_t m, int32_t& e) { return circle(makeArc(pg, 0, 60, a, b, -1, -1, 12000, m, e)); }},
        {"arc of lines", [&](uint8_t* pg, int32_t m, int32_t& e) { return circle(makeArcLines(pg, 0, 60, l1, l2, 3276800, -1, -1, m, e)); }},
        {"midline", [&](uint8_t* pg, int32_t m, int32_t& e) { return line(makeMidLine(pg, 0, 60, a, b, -1, -1, -1, m, e)); }},
        {"bisector", [&](uint8_t* pg, int32_t m, int32_t& e) { return line(makeBisector(pg, 0, 60, l1, l2, -1, -1, -1, m, e)); }},
        {"tangents", [&](uint8_t* pg, int32_t m, int32_t& e) {
             Line t{};
             auto r = line(makeTangent(pg, 0, 60, b, k, t, -1, -1, -1, m, e));
             auto ts = line(t);
             r.insert(r.end(), ts.begin(), ts.end());
             return r;
         }},
    };
    for (const auto& [name, run] : runs) {
        SCOPED_TRACE(name);
        Image drawn(640, 360), untouched(640, 360);
        Image blank(untouched.get());
        int32_t e0 = 1, e3 = 1;
        std::vector<uint8_t> atOnce = run(drawn.get(), kAtOnce, e0);
        std::vector<uint8_t> before(screen(), screen() + 4 + 640 * 480 * 2);
        double t0 = now();
        for (int32_t mode : {3, 4, -1, 99}) {
            EXPECT_EQ(run(untouched.get(), mode, e3), atOnce) << "mode " << mode;
            EXPECT_EQ(e3, 0);
        }
        EXPECT_EQ(e0, 0);
        EXPECT_FALSE(blank.sameAs(drawn.get()));
        EXPECT_TRUE(blank.sameAs(untouched.get()));
        EXPECT_EQ(std::memcmp(before.data(), screen(), before.size()), 0);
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
        int32_t e = 7;
        Point q = a;
        Line t = l;
        EXPECT_TRUE(isUndefined(makeLine(page.get(), 0, 0, a, u, -1, -1, -1, mode, e)));
        EXPECT_EQ(e, 0);
        EXPECT_TRUE(isUndefined(makeLinePolar(page.get(), 0, 0, a, ul, kAngle90, -1, -1, -1, mode, e)));
        EXPECT_TRUE(isUndefined(makeStartLine(page.get(), 0, 0, u, q, 0, 65536, -1, -1, -1, mode, e)));
        EXPECT_TRUE(isUndefined(makeCircleP(page.get(), 0, 0, u, a, -1, -1, -1, 0, mode, e)));
        EXPECT_TRUE(isUndefined(makeCircleTangent(page.get(), 0, 0, a, ul, -1, -1, -1, 0, mode, e)));
        EXPECT_TRUE(isUndefined(makeArc(page.get(), 0, 0, a, u, -1, -1, 9000, mode, e)));
        EXPECT_TRUE(isUndefined(makeArcLines(page.get(), 0, 0, ul, l, 65536, -1, -1, mode, e)));
        EXPECT_TRUE(isUndefined(makeMidLine(page.get(), 0, 0, u, a, -1, -1, -1, mode, e)));
        EXPECT_TRUE(isUndefined(makeBisector(page.get(), 0, 0, l, ul, -1, -1, -1, mode, e)));
        EXPECT_TRUE(isUndefined(makeTangent(page.get(), 0, 0, a, uk, t, -1, -1, -1, mode, e)));
        EXPECT_TRUE(isUndefined(t));
        EXPECT_TRUE(isUndefined(makeTangent(page.get(), 0, 0, u, k, t, -1, -1, -1, mode, e)));
        EXPECT_EQ(e, 0);
    }
    EXPECT_TRUE(blank.sameAs(page.get()));
    EXPECT_EQ(now(), 0.0);
}

}  // namespace

namespace {

// The exported routines hand every argument, in its place, to the constructions.
TEST_F(Results, ExportedRoutinesTakeTheirArgumentsInOrder) {
    uint8_t* page = nullptr;
    int32_t x = 0, y = 60, mode = kComputeOnly, event = 9;
    const Point a = pt(200, 150, 0x0A0B0C, 3, 2), b = pt(420, 220);
    const Line l1 = ln(100, 300, 1, -0.2), l2 = ln(100, 300, 1, -1.5);
    const Circle k{320, 180, 80, 0, 0, 0x000080, 1};
    int32_t style = 0x3333, colour = 0x123456, width = 3, angle = 7000, length = 5000000,
            start = 1000, end = 30000, span = 12000, radius = 2000000;
    int32_t e = 0;
    EXPECT_TRUE(sameRecord(PLXS_MAKELINE(&page, &x, &y, &a, &b, &style, &colour, &width, &mode, &event),
                           makeLine(page, x, y, a, b, style, colour, width, mode, e)));
    EXPECT_EQ(event, 0);
    EXPECT_TRUE(sameRecord(PLXS_MAKELINEPOLAR(&page, &x, &y, &a, &l1, &angle, &style, &colour, &width, &mode, &event),
                           makeLinePolar(page, x, y, a, l1, angle, style, colour, width, mode, e)));
    Point q1{}, q2{};
    EXPECT_TRUE(sameRecord(PLXS_MAKESTARTLINE(&page, &x, &y, &a, &q1, &angle, &length, &style, &colour, &width, &mode, &event),
                           makeStartLine(page, x, y, a, q2, angle, length, style, colour, width, mode, e)));
    EXPECT_TRUE(sameRecord(q1, q2));
    // The end may be written over the start point itself.
    Point same = pt(10, 10, 0x123456, 5, 3);
    int32_t zero = 0, hundred = 6553600;
    Line fromSame = PLXS_MAKESTARTLINE(&page, &x, &y, &same, &same, &zero, &hundred, &style, &colour,
                                       &width, &mode, &event);
    expectLine(fromSame, 10, 10, 100, 0, "start over its own point");
    EXPECT_NEAR(same.x, 110, 1e-9);
    EXPECT_TRUE(sameRecord(PLXS_MAKECIRCLEP(&page, &x, &y, &a, &b, &colour, &width, &start, &end, &mode, &event),
                           makeCircleP(page, x, y, a, b, colour, width, start, end, mode, e)));
    EXPECT_TRUE(sameRecord(PLXS_MAKECIRCLETANGENT(&page, &x, &y, &a, &l1, &colour, &width, &start, &end, &mode, &event),
                           makeCircleTangent(page, x, y, a, l1, colour, width, start, end, mode, e)));
    EXPECT_TRUE(sameRecord(PLXS_MAKEARC(&page, &x, &y, &a, &b, &colour, &width, &span, &mode, &event),
                           makeArc(page, x, y, a, b, colour, width, span, mode, e)));
    EXPECT_TRUE(sameRecord(PLXS_MAKEARCLINES(&page, &x, &y, &l1, &l2, &radius, &colour, &width, &mode, &event),
                           makeArcLines(page, x, y, l1, l2, radius, colour, width, mode, e)));
    EXPECT_TRUE(sameRecord(PLXS_MAKEMIDLINE(&page, &x, &y, &a, &b, &style, &colour, &width, &mode, &event),
                           makeMidLine(page, x, y, a, b, style, colour, width, mode, e)));
    EXPECT_TRUE(sameRecord(PLXS_MAKEBISECTOR(&page, &x, &y, &l1, &l2, &style, &colour, &width, &mode, &event),
                           makeBisector(page, x, y, l1, l2, style, colour, width, mode, e)));
    Line t1{}, t2{};
    EXPECT_TRUE(sameRecord(PLXS_MAKETANGENT(&page, &x, &y, &b, &k, &t1, &style, &colour, &width, &mode, &event),
                           makeTangent(page, x, y, b, k, t2, style, colour, width, mode, e)));
    EXPECT_TRUE(sameRecord(t1, t2));
    // The attributes arrived where they belong.
    Circle arc = makeArc(page, x, y, a, b, colour, width, span, mode, e);
    EXPECT_EQ(arc.colour, 0x123456u);
    EXPECT_EQ(arc.width, 3);
    EXPECT_NEAR(std::fmod(arc.endAngle - arc.startAngle + 2 * kTwoPi, kTwoPi), span * kRadiansPerAngleUnit, 1e-9);
    Line line = makeLine(page, x, y, a, b, style, colour, width, mode, e);
    EXPECT_EQ(line.style, 0x3333);
    EXPECT_EQ(line.width, 3);
}

}  // namespace
