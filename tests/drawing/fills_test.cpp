// Fills: opacity, triangles of every size against the target, discs and sectors, rectangles,
// and the border crossings of a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr double kPi = 3.14159265358979;

// Every pixel at least 1.5 pixels inside the convex polygon (corners in order) has the colour,
// every one at least 1.5 outside is paper. Returns the number of pixels inside.
int expectConvex(const Canvas& c, std::vector<Point> corners, uint32_t colour) {
    const size_t n = corners.size();
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Point &p = corners[i], &q = corners[(i + 1) % n];
        area += (p.x - corners[0].x) * (q.y - corners[0].y) - (q.x - corners[0].x) * (p.y - corners[0].y);
    }
    const double sense = area > 0 ? 1 : -1;
    int inside = 0, wrong = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            double d = 1e300;
            for (size_t i = 0; i < n; ++i) {
                const Point &p = corners[i], &q = corners[(i + 1) % n];
                double ex = q.x - p.x, ey = q.y - p.y, len = std::hypot(ex, ey);
                d = std::min(d, sense * (ex / len * (y - p.y) - ey / len * (x - p.x)));
            }
            if (d >= 1.5) {
                ++inside;
                wrong += !c.is(x, y, colour);
            } else if (d <= -1.5) {
                wrong += !c.is(x, y, kPaper);
            }
        }
    EXPECT_EQ(wrong, 0) << c.picture(colour);
    return inside;
}

int expectTriangle(const Canvas& c, Point a, Point b, Point p, uint32_t colour) {
    return expectConvex(c, {a, b, p}, colour);
}

int32_t fillTriangleOn(Canvas& c, Point a, Point b, Point p, int32_t opacity = 255, uint32_t colour = kRed) {
    return PLXD_FILLTRIANGLE(c.target(), &a, &b, &p, &colour, &opacity);
}

TEST(Fills, OpacityLetsTheFigureShowThrough) {
    Canvas before(40, 30);
    drawLine(before.image, 0, 15, 39, 15, kInk);
    Point a = pointAt(5, 3), b = pointAt(35, 3), p = pointAt(20, 28);

    Canvas none(40, 30);
    drawLine(none.image, 0, 15, 39, 15, kInk);
    EXPECT_EQ(fillTriangleOn(none, a, b, p, 0), 0);
    EXPECT_TRUE(none.sameAs(before));

    Canvas half(40, 30);
    drawLine(half.image, 0, 15, 39, 15, kInk);
    fillTriangleOn(half, a, b, p, 128);
    const uint32_t overPaper = half.at(20, 8), overLine = half.at(20, 15);
    EXPECT_NE(overPaper, kPaper);
    EXPECT_NE(overPaper, kRed);
    EXPECT_NE(overLine, kInk);
    EXPECT_NE(overLine, overPaper);  // the line is still seen through the fill
    EXPECT_GT(overPaper >> 16 & 0xFF, 0xF0u);  // red stays, green and blue halve
    EXPECT_NEAR(int(overPaper >> 8 & 0xFF), 0x7F, 2);
    EXPECT_NEAR(int(overLine >> 16 & 0xFF), 0x80, 2);
    EXPECT_TRUE(half.is(2, 15, kInk));  // outside the triangle the line is untouched

    Canvas whole(40, 30);
    drawLine(whole.image, 0, 15, 39, 15, kInk);
    int32_t opacity = -1;
    uint32_t colour = kRed;
    EXPECT_EQ(PLXD_FILLTRIANGLE(whole.target(), &a, &b, &p, &colour, &opacity), 0);
    EXPECT_EQ(opacity, 255);
    EXPECT_TRUE(whole.is(20, 15, kRed) && whole.is(20, 8, kRed) && whole.is(2, 15, kInk));
}

TEST(Fills, SmallTrianglesAreFilledWhole) {
    struct Case { Point a, b, c; };
    for (const Case& k : {Case{pointAt(5, 5), pointAt(35, 8), pointAt(12, 27)},
                          Case{pointAt(38.4, 2.6), pointAt(1.5, 20.5), pointAt(30, 29)},
                          Case{pointAt(-10, 5), pointAt(20, 10), pointAt(0, 25)}}) {
        Canvas c(40, 30);
        EXPECT_EQ(fillTriangleOn(c, k.a, k.b, k.c), 0);
        EXPECT_GT(expectTriangle(c, k.a, k.b, k.c, kRed), 20);
    }
}

// On a target as wide as an image can be, a triangle as wide as the target needs an image one
// pixel wider than allowed for its box; it is filled all the same.
TEST(Fills, TriangleAsWideAsTheWidestTarget) {
    Canvas c(kMaxImageWidth, 30);
    const Point a = pointAt(0, 2), b = pointAt(kMaxImageWidth, 2), p = pointAt(4000, 28);
    EXPECT_EQ(fillTriangleOn(c, a, b, p), 0);
    EXPECT_TRUE(c.is(4000, 10, kRed) && c.is(4000, 25, kRed) && c.is(2000, 5, kRed) && c.is(7000, 5, kRed));
    EXPECT_TRUE(c.is(100, 20, kPaper) && c.is(4000, 29, kPaper));
}

// Triangles larger than the 40 x 30 target, one for each way their sides can meet the border.
struct LargeCase {
    const char* name;
    Point a, b, c;
    int visible;  // -1: the whole target; 0: nothing; 1: the part inside the triangle
};

class LargeTriangles : public testing::TestWithParam<LargeCase> {};

TEST_P(LargeTriangles, FilledOverTheirVisiblePart) {
    const LargeCase& k = GetParam();
    Canvas c(40, 30);
    EXPECT_EQ(fillTriangleOn(c, k.a, k.b, k.c), 0);
    if (k.visible == -1) { EXPECT_EQ(c.count(kRed), 40 * 30) << c.picture(kRed); }
    if (k.visible == 0) { EXPECT_EQ(c.inked(), 0) << c.picture(kRed); }
    if (k.visible == 1) { EXPECT_GT(expectTriangle(c, k.a, k.b, k.c, kRed), 40); }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LargeTriangles,
    testing::Values(
        LargeCase{"OneVertexOnThePage", pointAt(20, 15), pointAt(1e9, 15), pointAt(20, 1e9), 1},
        // 40 pixels from the vertex towards the far side's middle is off the page.
        LargeCase{"SeedOffThePage", pointAt(30, 15), pointAt(-1e6, -1e6), pointAt(-1e6, 1e6), 1},
        LargeCase{"AllSidesCrossTheBorder", pointAt(-10, 15), pointAt(20, -10), pointAt(50, 40), 1},
        LargeCase{"TwoSidesCross", pointAt(-10, 15), pointAt(50, -20), pointAt(50, 50), 1},
        LargeCase{"TwoSidesCrossFarVertex", pointAt(-1000, 15), pointAt(5000, -3000), pointAt(5000, 3000), 1},
        LargeCase{"OneSideCrosses", pointAt(-50, 10), pointAt(100, 10), pointAt(25, 1000), 1},
        LargeCase{"EnclosesThePage", pointAt(-1e9, -1e9), pointAt(3e9, -1e9), pointAt(-1e9, 3e9), -1},
        LargeCase{"WhollyOffThePage", pointAt(100, 100), pointAt(200, 100), pointAt(150, 300), 0},
        // Its side's line crosses the page, the triangle itself lies to the left of it.
        LargeCase{"OffThePageBesideACrossingLine", pointAt(-200, 10), pointAt(-60, 10), pointAt(-130, 25), 0},
        // A side enters the page too near a corner for its crossings to be counted.
        LargeCase{"SideGrazingACorner", pointAt(-100, -49.6), pointAt(200, 100.4), pointAt(200, -100), 1},
        // No side's crossings count (one leaves the page too near a corner) and the page's
        // centre is inside, yet the part left of that side is not.
        LargeCase{"CentreInsideButACornerCutOff", pointAt(-5.86, 54), pointAt(9400, 3000), pointAt(12.62, -18), 1},
        LargeCase{"CornersAt1e300", pointAt(20, 15), pointAt(1e300, 15), pointAt(20, 1e300), 1},
        // A side from far left to far right across the page: the part below it is filled.
        LargeCase{"SideBetweenFarCorners", pointAt(1e300, 15), pointAt(-1e300, 16), pointAt(20, 1e300), 1}),
    [](const testing::TestParamInfo<LargeCase>& info) { return std::string(info.param.name); });

TEST(Fills, EdgeCrossings) {
    struct Case {
        Line line;
        int count;
        double x1, y1, x2, y2;
    };
    for (const Case& k : {Case{lineThrough(20, 15, 1, 0), 2, 0, 15, 40, 15},
                          Case{lineThrough(20, 15, 0, -3), 2, 20, 0, 20, 30},
                          Case{lineThrough(5, 5, 1, -1), 2, 0, 10, 10, 0},
                          Case{lineThrough(0, 0, 4, 3), 0, 0, 0, 0, 0},     // through two corners
                          Case{lineThrough(0, 0.4, 2, 1), 0, 0, 0, 0, 0},   // grazes a corner
                          Case{lineThrough(100, 0, 0, 1), 0, 0, 0, 0, 0}}) { // misses the page
        Point p1 = pointAt(-7, -7), p2 = pointAt(-7, -7);
        EXPECT_EQ(edgeCrossings(40, 30, k.line, p1, p2), k.count);
        if (k.count == 2) {
            EXPECT_EQ(std::vector<double>({p1.x, p1.y, p2.x, p2.y}), std::vector<double>({k.x1, k.y1, k.x2, k.y2}));
        } else {
            EXPECT_EQ(p1.x, -7);  // untouched
        }
    }
}

// Pixels well inside the disc or sector (1.5 pixels from the circle, 0.15 radian from the
// radii, 3 pixels from the centre) have the colour; pixels well outside are paper.
void expectSector(const Canvas& c, double cx, double cy, double r, double start, double end, bool whole) {
    int wrong = 0, inside = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            double u = x - cx, v = cy - y, d = std::hypot(u, v);
            double from = std::fmod(std::atan2(v, u) - start + 6 * kPi, 2 * kPi);
            double sweep = std::fmod(end - start + 4 * kPi, 2 * kPi);
            bool inAngle = whole || (from >= 0.15 && from <= sweep - 0.15);
            bool outAngle = !whole && from >= sweep + 0.15 && from <= 2 * kPi - 0.15;
            if (d <= r - 1.5 && (whole || d >= 3) && inAngle) {
                ++inside;
                wrong += !c.is(x, y, kRed);
            }
            if (d >= r + 1.5 || (d >= 3 && outAngle)) wrong += !c.is(x, y, kPaper);
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(wrong, 0) << c.picture(kRed);
}

TEST(Fills, DiscsAndSectors) {
    struct Case { double start, end; bool whole; };
    for (const Case& k : {Case{0, 0, true}, Case{0, kPi / 2, false}, Case{3 * kPi / 2, kPi / 2, false},
                          Case{kPi / 4, 7 * kPi / 4, false}, Case{0, 2 * kPi, true}}) {
        Canvas c(41, 41);
        Circle circle = circleAt(20, 20, 15, k.start, k.end);
        uint32_t colour = kRed;
        int32_t opacity = 255;
        EXPECT_EQ(PLXD_FILLCIRCLE(c.target(), &circle, &colour, &opacity), 0);
        expectSector(c, 20, 20, 15, k.start, k.end, k.whole);
    }
    // The upper right quarter as seen on the screen; through 0, the right half.
    Canvas quarter(41, 41), right(41, 41);
    Circle q = circleAt(20, 20, 15, 0, kPi / 2), h = circleAt(20, 20, 15, 3 * kPi / 2, kPi / 2);
    uint32_t colour = kRed;
    int32_t opacity = 255;
    PLXD_FILLCIRCLE(quarter.target(), &q, &colour, &opacity);
    PLXD_FILLCIRCLE(right.target(), &h, &colour, &opacity);
    EXPECT_TRUE(quarter.is(26, 14, kRed) && quarter.is(14, 14, kPaper) && quarter.is(26, 26, kPaper));
    EXPECT_TRUE(right.is(26, 14, kRed) && right.is(26, 26, kRed) && right.is(14, 14, kPaper) &&
                right.is(14, 26, kPaper));
}

// Angles beyond a full turn: a start of 2π + 0.1 is a start of 0.1, and a sector sweeping more
// than a full turn is the whole disc (as the arc of such a circle is the whole circle).
TEST(Fills, SectorAnglesBeyondAFullTurn) {
    struct Case { double start, end, shownStart, shownEnd; bool whole; };
    for (const Case& k : {Case{2 * kPi + 0.1, kPi / 2, 0.1, kPi / 2, false},
                          Case{2 * kPi + 0.1, 2 * kPi + 1.5, 0.1, 1.5, false},
                          Case{0.5, 2 * kPi + 1, 0, 0, true}}) {
        Canvas c(41, 41);
        Circle circle = circleAt(20, 20, 15, k.start, k.end);
        uint32_t colour = kRed;
        int32_t opacity = 255;
        EXPECT_EQ(PLXD_FILLCIRCLE(c.target(), &circle, &colour, &opacity), 0);
        expectSector(c, 20, 20, 15, k.shownStart, k.shownEnd, k.whole);
    }
}

TEST(Fills, NegativeSectorAnglesAreCorrectedInTheRecord) {
    Canvas c(41, 41);
    Circle circle = circleAt(20, 20, 15, -kPi / 2, kPi / 2);
    uint32_t colour = kRed;
    int32_t opacity = 255;
    PLXD_FILLCIRCLE(c.target(), &circle, &colour, &opacity);
    EXPECT_NEAR(circle.startAngle, 3 * kPi / 2, 1e-12);
    EXPECT_EQ(circle.endAngle, kPi / 2);
    expectSector(c, 20, 20, 15, 3 * kPi / 2, kPi / 2, false);
}

TEST(Fills, RectangleWhateverTheOrderOfItsPoints) {
    struct Case { Point a, b; double h; };
    for (const Case& k : {Case{pointAt(8, 6), pointAt(32, 6), 16}, Case{pointAt(32, 6), pointAt(8, 6), -16},
                          Case{pointAt(8, 22), pointAt(32, 22), -16}, Case{pointAt(32, 22), pointAt(8, 22), 16},
                          Case{pointAt(8, 6), pointAt(8, 22), -24}, Case{pointAt(32, 22), pointAt(32, 6), -24}}) {
        Canvas c(40, 30);
        uint32_t colour = kRed;
        int32_t opacity = 255;
        EXPECT_EQ(PLXD_FILLRECT(c.target(), &k.a, &k.b, &k.h, &colour, &opacity), 0);
        int x0, y0, x1, y1;
        ASSERT_TRUE(c.box(kRed, x0, y0, x1, y1));
        EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({8, 6, 32, 22})) << c.picture(kRed);
        EXPECT_EQ(c.count(kRed), 25 * 17) << c.picture(kRed);
    }
    // A slanted rectangle: its inside is filled, its outside is not.
    Canvas c(40, 30);
    Point a = pointAt(5, 12), b = pointAt(25, 2);
    double h = 15;
    uint32_t colour = kRed;
    int32_t opacity = 255;
    PLXD_FILLRECT(c.target(), &a, &b, &h, &colour, &opacity);
    Point pa = a, pb = b;
    PLX_RECTOVER(&a, &b, &h, &pa, &pb);
    EXPECT_GT(expectConvex(c, {a, b, pb, pa}, kRed), 100);
}

// Pixels of the colour lying farther than `reach` from the convex polygon (or from the segment
// when it has two corners).
int paintedBeyond(const Canvas& c, std::vector<Point> corners, double reach, uint32_t colour = kRed) {
    const size_t n = corners.size();
    int beyond = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            if (!c.is(x, y, colour)) continue;
            double nearest = 1e300;
            int left = 0, right = 0;
            for (size_t i = 0; i < n; ++i) {
                const Point &p = corners[i], &q = corners[(i + 1) % n];
                const double ex = q.x - p.x, ey = q.y - p.y, len2 = ex * ex + ey * ey;
                const double t = std::clamp(((x - p.x) * ex + (y - p.y) * ey) / len2, 0.0, 1.0);
                nearest = std::min(nearest, std::hypot(p.x + t * ex - x, p.y + t * ey - y));
                const double side = ex * (y - p.y) - ey * (x - p.x);
                left += side > 0;
                right += side < 0;
            }
            const bool inside = n > 2 && (left == 0 || right == 0);
            beyond += !inside && nearest > reach;
        }
    return beyond;
}

// A sliver's seed (a thin triangle's centroid, the point half way out along a narrow sector's
// bisector, the middle of a flat rectangle) can fall just outside the outline drawn for it; the
// fill must not then flood the rest of the shape's box.
TEST(Fills, SliversDoNotFloodTheirBox) {
    struct Sliver { Point a, b, c; };
    for (const Sliver& k : {Sliver{pointAt(32.5, 11.25), pointAt(22, 23.5), pointAt(24.75, 20)},
                            Sliver{pointAt(3.25, 23.5), pointAt(23, 12.75), pointAt(11, 19.125)},
                            Sliver{pointAt(28.25, 7.75), pointAt(8.25, 25.25), pointAt(10.25, 23.125)},
                            Sliver{pointAt(5.25, 24.5), pointAt(24.5, 3), pointAt(7.75, 21.375)}}) {
        Canvas c(40, 30);
        EXPECT_EQ(fillTriangleOn(c, k.a, k.b, k.c), 0);
        EXPECT_GT(c.count(kRed), 10);  // its outline at least
        EXPECT_EQ(paintedBeyond(c, {k.a, k.b, k.c}, 1.5), 0) << c.picture(kRed);
    }
    struct Sector { double r, startDegrees, sweepDegrees; };
    for (const Sector& k : {Sector{7, 225, 5}, Sector{4, 40, 1}, Sector{6, 234, 4}, Sector{6, 299, 2}}) {
        Canvas c(40, 30);
        const double start = k.startDegrees * kPi / 180, end = start + k.sweepDegrees * kPi / 180;
        Circle circle = circleAt(20, 15, k.r, start, end);
        uint32_t colour = kRed;
        int32_t opacity = 255;
        EXPECT_EQ(PLXD_FILLCIRCLE(c.target(), &circle, &colour, &opacity), 0);
        EXPECT_GT(c.count(kRed), 3);
        const Point centre = pointAt(20, 15), from = pointAt(20 + k.r * std::cos(start), 15 - k.r * std::sin(start)),
                    to = pointAt(20 + k.r * std::cos(end), 15 - k.r * std::sin(end));
        EXPECT_EQ(paintedBeyond(c, {centre, from, to}, 1.5), 0) << k.startDegrees << c.picture(kRed);
    }
    struct Flat { Point a, b; double h; };
    for (const Flat& k : {Flat{pointAt(11.5, 4.25), pointAt(21.75, 18.5), 0}, Flat{pointAt(4.25, 23.25), pointAt(35, 9.75), 0.125},
                          Flat{pointAt(26.5, 24.25), pointAt(20.25, 4.75), 0}, Flat{pointAt(24, 14.75), pointAt(9.25, 8), -0.125}}) {
        Canvas c(40, 30);
        uint32_t colour = kRed;
        int32_t opacity = 255;
        EXPECT_EQ(PLXD_FILLRECT(c.target(), &k.a, &k.b, &k.h, &colour, &opacity), 0);
        EXPECT_GT(c.count(kRed), 10);
        EXPECT_EQ(paintedBeyond(c, {k.a, k.b}, 1.5), 0) << c.picture(kRed);
    }
}

TEST(Fills, UndefinedAndDegenerateShapes) {
    Canvas c(40, 30);
    Point p = pointAt(5, 5), q = pointAt(30, 20), u = pointAt(PLX_UNDEFINED, 0);
    Circle k = circleAt(PLX_UNDEFINED, 0, 10);
    uint32_t colour = kRed;
    int32_t opacity = 255;
    double h = 10;
    EXPECT_EQ(PLXD_FILLTRIANGLE(c.target(), &p, &q, &u, &colour, &opacity), -65536);
    EXPECT_EQ(PLXD_FILLCIRCLE(c.target(), &k, &colour, &opacity), -65536);
    EXPECT_EQ(PLXD_FILLRECT(c.target(), &u, &q, &h, &colour, &opacity), -65536);
    EXPECT_EQ(c.inked(), 0);
    // A rectangle on two coincident points and a triangle on a line fill nothing round them.
    EXPECT_EQ(PLXD_FILLRECT(c.target(), &p, &p, &h, &colour, &opacity), 0);
    EXPECT_EQ(c.inked(), 0);
    Point mid = pointAt(17.5, 12.5);
    EXPECT_EQ(PLXD_FILLTRIANGLE(c.target(), &p, &mid, &q, &colour, &opacity), 0);
    EXPECT_LE(c.count(kRed), 27) << c.picture(kRed);
}

}  // namespace
