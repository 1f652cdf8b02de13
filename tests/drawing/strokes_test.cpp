// Strokes: pen offsets, flat and steep segments, whole lines, circle strokes, point shapes,
// rectangles.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "canvas.h"

namespace {

// Rows inked at column x, in ascending order, so a test can compare the whole set at once.
std::set<int> inkedRows(const Canvas& c, int x) {
    std::set<int> rows;
    for (int y = 0; y < c.height(); ++y)
        if (c.is(x, y, kInk)) rows.insert(y);
    return rows;
}

// Columns inked on row y, the transposed twin of inkedRows.
std::set<int> inkedColumns(const Canvas& c, int y) {
    std::set<int> cols;
    for (int x = 0; x < c.width(); ++x)
        if (c.is(x, y, kInk)) cols.insert(x);
    return cols;
}

// A pen of width w lays its strokes at -w/2, -w/2 + 1, ...: from a segment at 5.6 the strokes of
// width 3 lie at 4.1, 5.1, 6.1 (pixels 4, 5, 6); a centred pen would give 5, 6, 7.
struct PenCase {
    int width;
    // The expected rows (or columns) crossed by the pen, which are the same at every position
    // along the segment.
    std::set<int> across;
};

class PenOffsets : public testing::TestWithParam<PenCase> {};

// The segment lies at y 5.6 from x 2 to 17. Width 2 lays strokes at 4.6 and 5.6, giving pixels 5
// and 6. Each of the 16 columns must hold exactly these rows, and the total count rules out ink
// anywhere else.
TEST_P(PenOffsets, FlatStrokesAreOffsetInY) {
    Canvas c(20, 12);
    Point a = pointAt(2, 5.6), b = pointAt(17, 5.6);
    Line pen = lineThrough(0, 0, 0, 0, kInk, int16_t(GetParam().width));
    EXPECT_EQ(PLXD_LINEP(c.target(), &a, &b, &pen), 0);
    for (int x = 2; x <= 17; ++x) EXPECT_EQ(inkedRows(c, x), GetParam().across) << "column " << x;
    EXPECT_EQ(c.count(kInk), 16 * int(GetParam().across.size()));
}

// The same case turned on its side: a vertical segment at x 5.6, so the pen's offsets apply across
// columns.
TEST_P(PenOffsets, SteepStrokesAreOffsetInX) {
    Canvas c(12, 20);
    Point a = pointAt(5.6, 2), b = pointAt(5.6, 17);
    Line pen = lineThrough(0, 0, 0, 0, kInk, int16_t(GetParam().width));
    EXPECT_EQ(PLXD_LINEP(c.target(), &a, &b, &pen), 0);
    for (int y = 2; y <= 17; ++y) EXPECT_EQ(inkedColumns(c, y), GetParam().across) << "row " << y;
}

// Widths 0 and -4 expect empty sets, so the pen draws nothing and the count is 16 × 0.
INSTANTIATE_TEST_SUITE_P(Widths, PenOffsets,
                         testing::Values(PenCase{3, {4, 5, 6}}, PenCase{2, {5, 6}}, PenCase{1, {5}},
                                         PenCase{0, {}}, PenCase{-4, {}}));

TEST(Strokes, FortyFiveDegreesCountsAsFlat) {
    // Flat strokes are offset in y: they keep to the columns of the segment, 2 to 12, and
    // reach rows 1 and 13; steep ones would do the reverse.
    Canvas c(16, 16);
    // A run of exactly 10 by 10, the boundary case between flat and steep.
    Point a = pointAt(2, 2), b = pointAt(12, 12);
    Line pen = lineThrough(0, 0, 0, 0, kInk, 3);
    PLXD_LINEP(c.target(), &a, &b, &pen);
    EXPECT_TRUE(inkedColumns(c, 1).size() > 0 || inkedRows(c, 1).empty());
    EXPECT_TRUE(inkedRows(c, 1).empty()) << c.picture(kInk);
    EXPECT_TRUE(inkedRows(c, 13).empty()) << c.picture(kInk);
    EXPECT_FALSE(inkedColumns(c, 1).empty()) << c.picture(kInk);
    EXPECT_FALSE(inkedColumns(c, 13).empty()) << c.picture(kInk);
}

// Width 2 at 5.6 gives strokes on rows 5 and 6. Both must show the same pattern phase, on for x %
// 16 < 8, so the second stroke starts the pattern afresh at x 0.
TEST(Strokes, StyleRestartsOnEveryStroke) {
    Canvas c(32, 10);
    Point a = pointAt(0, 5.6), b = pointAt(31, 5.6);
    Line pen = lineThrough(0, 0, 0, 0, kInk, 2, int16_t(0xFF00));
    PLXD_LINEP(c.target(), &a, &b, &pen);
    for (int y : {5, 6})
        for (int x = 0; x < 32; ++x) EXPECT_EQ(c.is(x, y, kInk), (x % 16) < 8) << x << "," << y;
}

TEST(Strokes, WholeLinesSpanTheTarget) {
    Canvas c(30, 20);
    // A horizontal line through row 4 and a vertical one through column 9. They cross once, at (9,
    // 4), hence the 30 + 20 - 1 = 49 inked pixels checked below.
    Line flat = lineThrough(7, 4, 5, 0);
    Line steep = lineThrough(9, 13, 0, -2);
    EXPECT_EQ(PLXD_LINE(c.target(), &flat), 0);
    EXPECT_EQ(PLXD_LINE(c.target(), &steep), 0);
    // Width 1: the stroke lies at -0.5, so 4 -> 3.5 -> pixel 4 and 9 -> 8.5 -> pixel 9.
    EXPECT_EQ(inkedColumns(c, 4).size(), 30u);
    EXPECT_EQ(inkedRows(c, 9).size(), 20u);
    EXPECT_EQ(c.count(kInk), 30 + 20 - 1);
}

TEST(Strokes, WideWholeLineAndDiagonal) {
    Canvas c(30, 20);
    Line wide = lineThrough(0, 10, 3, 0, kInk, 5);  // rows 10 - 2.5 .. 10 + 1.5: 8 to 12
    PLXD_LINE(c.target(), &wide);
    // 5 rows × 30 columns, with no ink beyond the band.
    EXPECT_EQ(c.count(kInk), 5 * 30);
    EXPECT_EQ(inkedRows(c, 0), (std::set<int>{8, 9, 10, 11, 12}));
    Canvas d(20, 20);
    Line diagonal = lineThrough(0, 0, 1, 1);  // exactly 45 degrees: flat, left edge to right
    PLXD_LINE(d.target(), &diagonal);
    EXPECT_TRUE(d.is(0, 0, kInk) && d.is(19, 19, kInk)) << d.picture(kInk);
}

// A line with no direction still returns 0, but leaves the canvas blank.
TEST(Strokes, ZeroDirectionLineDrawsNothing) {
    Canvas c(20, 20);
    Line none = lineThrough(5, 5, 0, 0);
    EXPECT_EQ(PLXD_LINE(c.target(), &none), 0);
    EXPECT_EQ(c.inked(), 0);
}

// A circle of width w is 2w - 1 one-pixel circles from radius - w/2 in half-pixel steps.
TEST(Strokes, CircleWidthsMakeConcentricStrokes) {
    struct Case {
        int width;
        std::vector<double> radii;
    };
    // Width 2 gives 2 × 2 - 1 = 3 circles from 10 - 1 = 9, and width 3 gives 5 from 8.5. Width 0
    // expects none, so got must stay as blank as want.
    for (const Case& k : {Case{1, {9.5}}, Case{2, {9, 9.5, 10}}, Case{3, {8.5, 9, 9.5, 10, 10.5}},
                          Case{0, {}}}) {
        Canvas got(31, 31), want(31, 31);
        Circle circle = circleAt(15, 15, 10, 0, 0, kInk, k.width);
        EXPECT_EQ(PLXD_CIRCLE(got.target(), &circle), 0);
        for (double r : k.radii) drawCircle(want.image, 15, 15, r, kInk);
        EXPECT_TRUE(got.sameAs(want)) << "width " << k.width << "\n" << got.picture(kInk);
    }
    // On the centre's row: width 1 reaches 6 and 24, width 2 also 5 and 25.
    Canvas one(31, 31), two(31, 31);
    Circle c1 = circleAt(15, 15, 10, 0, 0, kInk, 1), c2 = circleAt(15, 15, 10, 0, 0, kInk, 2);
    PLXD_CIRCLE(one.target(), &c1);
    PLXD_CIRCLE(two.target(), &c2);
    EXPECT_EQ(inkedColumns(one, 15), (std::set<int>{6, 24}));
    EXPECT_EQ(inkedColumns(two, 15), (std::set<int>{5, 6, 24, 25}));
}

TEST(Strokes, ArcFromZeroToPiIsTheUpperHalf) {
    Canvas half(31, 31), whole(31, 31);
    // Angles in radians; with y growing downward, the upper half lies on rows above the centre, so
    // rows 17 and below must stay empty.
    Circle arc = circleAt(15, 15, 10, 0, 3.14159265358979);
    Circle full = circleAt(15, 15, 10, 0, 0);
    PLXD_CIRCLE(half.target(), &arc);
    PLXD_CIRCLE(whole.target(), &full);
    EXPECT_TRUE(half.is(15, 6, kInk));
    for (int y = 17; y < 31; ++y) EXPECT_TRUE(inkedColumns(half, y).empty()) << "row " << y;
    EXPECT_TRUE(whole.is(15, 24, kInk));
    // Both angles equal but not 0: an arc of no length, not the whole circle.
    Canvas none(31, 31);
    Circle empty = circleAt(15, 15, 10, 1, 1);
    PLXD_CIRCLE(none.target(), &empty);
    // At most one pixel is allowed for the zero-length arc.
    EXPECT_LE(none.count(kInk), 1);
}

struct ShapeCase {
    int shape;
    // The exact number of kInk pixels expected, or -1 to skip the count.
    int count;                                   // -1: not checked
    // Pixels that must be inked and pixels that must stay clear, as (x, y).
    std::vector<std::pair<int, int>> set, clear;
    int side;                                    // 0 any; 1 nothing left of x 10; 2 right; 3 above; 4 below
};

class PointShapes : public testing::TestWithParam<ShapeCase> {};

// The mark is centred at (10, 10) on a 21 by 21 canvas. For side 1, the ink's bounding box must
// start at column 10, so nothing lies left of the centre; shape 8's table row also needs ink at
// (18, 6).
TEST_P(PointShapes, MarkOfSizeEight) {
    const ShapeCase& k = GetParam();
    Canvas c(21, 21);
    Point p = pointAt(10, 10, kInk, 8, int16_t(k.shape));
    EXPECT_EQ(PLXD_POINT(c.target(), &p), 0);
    if (k.count >= 0) { EXPECT_EQ(c.count(kInk), k.count) << c.picture(kInk); }
    for (auto [x, y] : k.set) EXPECT_TRUE(c.is(x, y, kInk)) << x << "," << y << "\n" << c.picture(kInk);
    for (auto [x, y] : k.clear) EXPECT_FALSE(c.is(x, y, kInk)) << x << "," << y << "\n" << c.picture(kInk);
    int x0, y0, x1, y1;
    ASSERT_TRUE(c.box(kInk, x0, y0, x1, y1));
    if (k.side == 1) { EXPECT_EQ(x0, 10); }
    if (k.side == 2) { EXPECT_EQ(x1, 10); }
    if (k.side == 3) { EXPECT_EQ(y0, 10); }
    if (k.side == 4) { EXPECT_EQ(y1, 10); }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PointShapes,
    testing::Values(ShapeCase{0, 17, {{6, 10}, {14, 10}, {10, 6}, {10, 14}}, {{6, 6}, {9, 9}}, 0},
                    ShapeCase{2, -1, {{10, 10}, {12, 12}, {14, 10}, {10, 6}}, {{6, 6}, {15, 10}}, 0},
                    ShapeCase{3, -1, {{14, 10}, {6, 10}, {10, 6}}, {{10, 10}, {12, 12}}, 0},
                    ShapeCase{4, 81, {{6, 6}, {14, 14}, {10, 10}}, {{5, 10}}, 0},
                    ShapeCase{5, 32, {{6, 6}, {14, 14}, {6, 10}}, {{10, 10}, {7, 7}}, 0},
                    ShapeCase{8, -1, {{18, 6}, {18, 14}, {10, 10}}, {{14, 10}}, 1},
                    ShapeCase{9, -1, {{2, 6}, {2, 14}, {10, 10}}, {{6, 10}}, 2},
                    ShapeCase{10, -1, {{6, 18}, {14, 18}, {10, 10}}, {{10, 14}}, 3},
                    ShapeCase{11, -1, {{6, 2}, {14, 2}, {10, 10}}, {{10, 6}}, 4},
                    ShapeCase{1, 1, {{10, 10}}, {}, 0}, ShapeCase{7, 1, {{10, 10}}, {}, 0},
                    ShapeCase{-3, 1, {{10, 10}}, {}, 0}));

TEST(Strokes, PointOffTheTargetIsRefused) {
    struct Case {
        double x, y;
        int32_t result;
    };
    // On a 20 by 15 canvas, (20, 15) is accepted but 20.5 and 15.5 are refused, as are negatives
    // and NaN. Each refusal returns -1 and must leave the canvas blank.
    for (const Case& k : {Case{0, 0, 0}, Case{20, 15, 0}, Case{-1, 5, -1}, Case{20.5, 5, -1},
                          Case{5, -0.1, -1}, Case{5, 15.5, -1}, Case{NAN, 5, -1}}) {
        Canvas c(20, 15);
        Point p = pointAt(k.x, k.y, kInk, 8, 0);
        EXPECT_EQ(PLXD_POINT(c.target(), &p), k.result) << k.x << "," << k.y;
        if (k.result == -1) { EXPECT_EQ(c.inked(), 0); }
    }
    // A mark at the corner is still drawn where it overlaps the canvas, reaching 4 pixels along
    // each edge.
    Canvas c(20, 15);
    Point corner = pointAt(0, 0, kInk, 8, 0);
    PLXD_POINT(c.target(), &corner);
    EXPECT_TRUE(c.is(0, 0, kInk) && c.is(4, 0, kInk) && c.is(0, 4, kInk));
}

TEST(Strokes, RectangleStandsOnTheClockwiseSide) {
    Canvas below(31, 31), above(31, 31);
    // The base runs left to right at row 15. Height 10 puts the rectangle below it and -10 above,
    // on screen where y grows downward.
    Point a = pointAt(5, 15), b = pointAt(25, 15);
    Line pen = lineThrough(0, 0, 0, 0, kInk, 1);
    double h = 10, minus = -10;
    EXPECT_EQ(PLXD_RECT(below.target(), &a, &b, &h, &pen), 0);
    EXPECT_EQ(PLXD_RECT(above.target(), &a, &b, &minus, &pen), 0);
    int x0, y0, x1, y1;
    ASSERT_TRUE(below.box(kInk, x0, y0, x1, y1));
    // Width 1 strokes lie half a pixel up or left of the true sides: 14.5 -> 15, 4.5 -> 5.
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({5, 15, 25, 25}));
    // Width 1 strokes only the outline, so the middle at (15, 20) stays clear.
    EXPECT_FALSE(below.is(15, 20, kInk));
    ASSERT_TRUE(above.box(kInk, x0, y0, x1, y1));
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({5, 5, 25, 15}));
}

TEST(Strokes, UndefinedObjectsDrawNothing) {
    Canvas c(20, 20);
    // PLX_UNDEFINED is used as one coordinate, or as the line's or circle's anchor x.
    Point p = pointAt(5, 5), u = pointAt(PLX_UNDEFINED, 5);
    Line l = lineThrough(PLX_UNDEFINED, 0, 1, 0), pen = lineThrough(0, 0, 0, 0);
    Circle k = circleAt(PLX_UNDEFINED, 5, 3);
    double h = 5;
    // Each call with an undefined object returns -65536, and together they leave the canvas blank.
    // PLXD_LINEP is checked with the undefined point at either end.
    EXPECT_EQ(PLXD_LINE(c.target(), &l), -65536);
    EXPECT_EQ(PLXD_LINEP(c.target(), &p, &u, &pen), -65536);
    EXPECT_EQ(PLXD_LINEP(c.target(), &u, &p, &pen), -65536);
    EXPECT_EQ(PLXD_CIRCLE(c.target(), &k), -65536);
    EXPECT_EQ(PLXD_POINT(c.target(), &u), -65536);
    EXPECT_EQ(PLXD_RECT(c.target(), &u, &p, &h, &pen), -65536);
    EXPECT_EQ(c.inked(), 0);
}

}  // namespace
