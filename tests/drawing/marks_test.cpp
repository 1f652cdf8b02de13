// Marks and labels: the number pattern, the angle-choice table, label placement and text,
// right-angle squares against arcs.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas.h"

namespace {

// The colour every point and line here is built with; each check looks for it, so marks and labels
// are drawn in their object's colour.
constexpr uint32_t kRed = 0xFF0000;
constexpr double kPi = 3.14159265358979;
// Degrees to radians: the cases are written in degrees and multiplied by this, and results are
// divided by it again before comparing.
constexpr double kDeg = kPi / 180;

// formatNumber keeps at most two decimals and drops trailing zeros. For example 2.999 rounds to
// 3.00 and prints "3", while 2.994 prints "2.99". A value that rounds to zero prints "0" with no
// sign, even from -0.004 or -0.0. Large values are printed in full digits, and non-finite ones as
// inf, -inf or nan.
TEST(Marks, NumberPattern) {
    struct Case { double v; const char* text; };
    for (const Case& k : {Case{0, "0"}, Case{1, "1"}, Case{100, "100"}, Case{1.5, "1.5"}, Case{1.25, "1.25"},
                          Case{0.5, "0.5"}, Case{-0.5, "-0.5"}, Case{-2.5, "-2.5"}, Case{10.1, "10.1"},
                          Case{2.999, "3"}, Case{2.994, "2.99"}, Case{33.3333333, "33.33"}, Case{-33.3333333, "-33.33"},
                          Case{0.004, "0"}, Case{-0.004, "0"}, Case{-0.0, "0"}, Case{0.07, "0.07"},
                          Case{1234567.891, "1234567.89"}, Case{1e20, "100000000000000000000"},
                          Case{INFINITY, "inf"}, Case{-INFINITY, "-inf"}, Case{NAN, "nan"}}) {
        EXPECT_EQ(formatNumber(k.v), k.text) << k.v;
    }
    // formatWhole rounds down rather than to nearest, as the cases show: 99.99 gives 99, -99.5
    // gives -100 and 0.3 gives 0.
    struct Whole { double v; const char* text; };
    for (const Whole& k : {Whole{100, "100"}, Whole{99.99, "99"}, Whole{-99.5, "-100"}, Whole{-100, "-100"},
                           Whole{-0.0, "0"}, Whole{0.3, "0"}, Whole{1e20, "100000000000000000000"}}) {
        EXPECT_EQ(formatWhole(k.v), k.text) << k.v;
    }
    // No exponent form even at 1e300: the whole-number digits come to 301 characters.
    EXPECT_EQ(formatWhole(1e300).size(), 301u);
}

// angleChoiceArc turns the two line angles and a choice into the arc's start and end. Choices 0 to
// 3 take the four quarters in turn: L1 to L2, L2 to reversed L1, reversed L1 to reversed L2, and
// reversed L2 to L1. For these, L2 is first taken reversed when it lies more than a half turn
// counterclockwise of L1. With 200 and 100, that gap is 260 degrees, so L2 becomes 280. Choice 4
// goes straight from L1 to L2 counterclockwise, and 9 behaves like 4.
TEST(Marks, AngleChoiceTable) {
    struct Case { double a1, a2; int choice; double start, end; };
    // Two lines at 0 and 60 degrees, and at 0 and 300 (a turn beyond π: L2 counts reversed, 120).
    for (const Case& k : {Case{0, 60, 0, 0, 60}, Case{0, 60, 1, 60, 180}, Case{0, 60, 2, 180, 240},
                          Case{0, 60, 3, 240, 0}, Case{0, 60, 4, 0, 60}, Case{0, 300, 0, 0, 120},
                          Case{0, 300, 1, 120, 180}, Case{0, 300, 2, 180, 300}, Case{0, 300, 3, 300, 0},
                          Case{0, 300, 4, 0, 300}, Case{0, 300, 9, 0, 300}, Case{200, 100, 0, 200, 280},
                          Case{200, 100, 1, 280, 20}, Case{350, 20, 0, 350, 20}}) {
        double start, end;
        // Results come back through the two references and wrap into one turn: the arc from 240
        // ends at 0, not 360.
        angleChoiceArc(k.a1 * kDeg, k.a2 * kDeg, k.choice, start, end);
        EXPECT_NEAR(start / kDeg, k.start, 1e-9) << k.a1 << " " << k.a2 << " choice " << k.choice;
        EXPECT_NEAR(end / kDeg, k.end, 1e-9) << k.a1 << " " << k.a2 << " choice " << k.choice;
    }
}

// Placement bits: 1 above, 2 below, 4 left, 8 right, with none centring the label on the point. 3
// acts as 1 and 12 as 4. Offsets leave 3 pixels: above puts the top at 40 - 3 - 10 = 27, and right
// puts the left edge at 40 + 3 = 43.
TEST(Marks, PointLabelPlacement) {
    struct Case { double px, py; int32_t placement; int x, y; };
    // Label "AB": 2 pixels wide, 10 high. Halves of the width and height are whole pixels; the
    // position is rounded half to even (41.5 + 3 -> 44, 42.5 + 3 -> 46).
    for (const Case& k : {Case{40, 40, 0, 39, 35}, Case{40, 40, 1, 39, 27}, Case{40, 40, 2, 39, 43},
                          Case{40, 40, 3, 39, 27}, Case{40, 40, 4, 35, 35}, Case{40, 40, 8, 43, 35},
                          Case{40, 40, 5, 35, 27}, Case{40, 40, 10, 43, 43}, Case{40, 40, 12, 35, 35},
                          Case{41.5, 40, 8, 44, 35}, Case{42.5, 40, 8, 46, 35}, Case{40, 40.5, 0, 39, 36}}) {
        Canvas c(80, 80);
        Point p = pointAt(k.px, k.py, kRed, 1, 1);
        EXPECT_EQ(PLXD_MARKPOINT(c.target(), &p, "AB", &barcodeFont(), &k.placement), 0);
        // When the point's own pixel lies inside the 2-by-10 label, reading the text back would
        // take in that pixel too, so only the edge checks apply.
        const bool pointInLabel = pixelIndex(k.px) >= k.x && pixelIndex(k.px) <= k.x + 1 &&
                                  pixelIndex(k.py) >= k.y && pixelIndex(k.py) <= k.y + 9;
        if (!pointInLabel) { EXPECT_EQ(c.readLabel(k.y, kRed), "AB") << "placement " << k.placement; }
        // The label's top row must be exactly columns x and x + 1, which pins both its left edge
        // and its width.
        EXPECT_TRUE(c.is(k.x, k.y, kRed) && c.is(k.x + 1, k.y, kRed) && !c.is(k.x - 1, k.y, kRed) &&
                    !c.is(k.x + 2, k.y, kRed))
            << "placement " << k.placement << "\n" << c.picture(kRed);
        EXPECT_TRUE(c.is(pixelIndex(k.px), pixelIndex(k.py), kRed));  // the point itself
    }
}

// The number is the length divided by unit, with 0 acting as 1: 100 / 3 gives 33.33 and 100 / 40
// gives 2.5. With unit 1, a length of 99.9 prints as 99, the whole form. The label sits 5 pixels
// off the segment's midpoint. For the horizontal segment, above gives 50 - 5 - 10 = 35 and below
// gives 55. For the vertical one, left gives 50 - 5 - 6 = 39 for six columns and right gives 55.
// Side 0x100 both negates the length and puts it below.
TEST(Marks, SegmentLabelsAndLengths) {
    struct Case { Point a, b; int32_t side, unit; const char* text; int x, y; };
    Point a = pointAt(20, 50, kRed), b = pointAt(120, 50, kRed);
    Point top = pointAt(50, 20, kRed), bottom = pointAt(50, 120, kRed);
    for (const Case& k : {Case{a, b, 0, 0, "AB=100", 67, 35}, Case{a, b, 0x100, 0, "AB=-100", 67, 55},
                          Case{a, b, 1, 1, "AB=100", 67, 55}, Case{a, b, 0, 3, "AB=33.33", 66, 35},
                          Case{a, b, 0, 8, "AB=12.5", 67, 35}, Case{b, a, 0, 40, "AB=2.5", 67, 35},
                          Case{a, pointAt(119.9, 50), 0, 1, "AB=99", 68, 35},
                          Case{top, bottom, 0, 0, "AB=100", 39, 70}, Case{top, bottom, 2, 0, "AB=100", 55, 70}}) {
        Canvas c(160, 140);
        EXPECT_EQ(PLXD_MARKANDNUMBERLINE(c.target(), &k.a, &k.b, "AB", &barcodeFont(), &k.side, &k.unit), 0);
        EXPECT_EQ(c.readLabel(k.y, kRed), k.text) << c.picture(kRed);
        EXPECT_TRUE(c.is(k.x, k.y, kRed) && !c.is(k.x - 1, k.y, kRed)) << k.text << " side " << k.side;
    }
    Canvas plain(160, 140);
    int32_t side = 0;
    EXPECT_EQ(PLXD_MARKLINE(plain.target(), &a, &b, "l", &barcodeFont(), &side), 0);
    EXPECT_EQ(plain.readLabel(35, kRed), "l");
    EXPECT_EQ(plain.count(kRed), 1 + __builtin_popcount('l'));  // no stroke
}

TEST(Marks, RightAngleSquareBesideTheArc) {
    // Lines through (50, 50): L1 along +x, L2 at the angle; arc radius 40, square side 10 in the
    // corner of the two directions (up-right at 90 degrees, down-right at 270).
    Line l1 = lineThrough(50, 50, 1, 0, kRed);
    struct Case { double degrees; bool square; int x1, y1, x2, y2; };
    // The square appears within half a degree of a right angle (90.5 and 269.6) but not one degree
    // off (89 and 269).
    for (const Case& k : {Case{90, true, 60, 45, 55, 40}, Case{90.5, true, 59, 45, 55, 40},
                          Case{89, false, 60, 45, 55, 40}, Case{270, true, 60, 55, 55, 60},
                          Case{269.6, true, 60, 55, 55, 60}, Case{269, false, 60, 55, 55, 60}}) {
        Canvas c(100, 100);
        // Screen y grows downward, so the direction uses -sin to make angles run counterclockwise
        // on screen.
        Line l2 = lineThrough(50, 50, std::cos(k.degrees * kDeg), -std::sin(k.degrees * kDeg), kRed);
        int32_t choice = 4;
        double radius = 40;
        EXPECT_EQ(PLXD_MARKANGLE(c.target(), &l1, &l2, "", &barcodeFont(), &choice, &radius), 0);
        EXPECT_EQ(c.is(k.x1 - 1, k.y1, kRed) || c.is(k.x1, k.y1, kRed) || c.is(k.x1 + 1, k.y1, kRed), k.square) << k.degrees << "\n" << c.picture(kRed);
        EXPECT_EQ(c.is(k.x2, k.y2 - 1, kRed) || c.is(k.x2, k.y2, kRed) || c.is(k.x2, k.y2 + 1, kRed), k.square) << k.degrees;
        // Choice 4 runs from L1 counterclockwise to L2, so the arc at radius 40 crosses 45 degrees
        // in every case: 50 + 28.28 and 50 - 28.28 fall in pixel 78 and row 21 or 22.
        EXPECT_TRUE(c.is(78, 22, kRed) || c.is(79, 22, kRed) || c.is(78, 21, kRed)) << k.degrees;  // arc at 45°
    }
}

// Flag bit 1 reverses L1 and bit 2 reverses L2. With L1 along +x and L2 pointing up, flags 0 put
// the square up-right around (60, 40), flags 3 down-left around (40, 60).
TEST(Marks, RightAngleFlagsChooseTheQuarter) {
    Line l1 = lineThrough(50, 50, 1, 0, kRed), l2 = lineThrough(50, 50, 0, -1, kRed);
    struct Case { int32_t flags; int cx, cy; };
    for (const Case& k : {Case{0, 60, 40}, Case{1, 40, 40}, Case{2, 60, 60}, Case{3, 40, 60}}) {
        Canvas c(100, 100);
        double size = 10;
        EXPECT_EQ(PLXD_MARKRIGHTANGLE(c.target(), &l1, &l2, &k.flags, &size), 0);
        EXPECT_TRUE(c.is(k.cx, k.cy, kRed)) << "flags " << k.flags << "\n" << c.picture(kRed);
        int x0, y0, x1, y1;
        ASSERT_TRUE(c.box(kRed, x0, y0, x1, y1));
        // Size 10 gives an outline whose box spans 10 pixels each way, whatever the quarter.
        EXPECT_EQ(x1 - x0, 10);
        EXPECT_EQ(y1 - y0, 10);
    }
    // PLXD_MARKANGLE hands its choice on as these flags: choice 2 puts the square between L1
    // and L2's reverse, whatever quarter the arc is in.
    Canvas c(100, 100);
    int32_t choice = 2;
    double radius = 40;
    PLXD_MARKANGLE(c.target(), &l1, &l2, "", &barcodeFont(), &choice, &radius);
    EXPECT_TRUE(c.is(60, 60, kRed) && !c.is(60, 40, kRed)) << c.picture(kRed);
    // The three-point form: the square in the corner of V -> A and V -> B.
    Canvas d(100, 100);
    Point a = pointAt(90, 50, kRed), v = pointAt(50, 50, kRed), b = pointAt(50, 90, kRed);
    int32_t flags = 0;
    double size = 10;
    EXPECT_EQ(PLXD_MARKRIGHTANGLEPT(d.target(), &a, &v, &b, &flags, &size), 0);
    EXPECT_TRUE(d.is(60, 60, kRed)) << d.picture(kRed);
}

TEST(Marks, AngleLabelsOnTheBisector) {
    // An arc from 350 to 20 degrees passes angle 0: its label sits at 5 degrees, not 185.
    Line l1 = lineThrough(50, 50, std::cos(350 * kDeg), -std::sin(350 * kDeg), kRed);
    Line l2 = lineThrough(50, 50, std::cos(20 * kDeg), -std::sin(20 * kDeg), kRed);
    Canvas c(100, 100);
    int32_t choice = 4;
    double radius = 40;
    PLXD_MARKANGLE(c.target(), &l1, &l2, "a", &barcodeFont(), &choice, &radius);
    // Centred on 0.65 r = 26 along 5 degrees: x = round(50 + 25.9 - 0), y = round(50 - 2.27 - 5).
    EXPECT_TRUE(c.is(76, 43, kRed)) << c.picture(kRed);
    EXPECT_EQ(c.readLabel(43, kRed).substr(0, 1), "a");
    // A label wrongly placed on the opposite bisector, 185 degrees, would land around x 24; this
    // block must stay empty.
    for (int y = 40; y < 65; ++y)
        for (int x = 0; x < 40; ++x) EXPECT_FALSE(c.is(x, y, kRed)) << x << "," << y;
}

// Drawing once with the barcode font and once with the blank font, then taking the difference,
// leaves only the label text and its top-left corner. L2 down with choice 0 still reads 90,
// because the 270-degree turn exceeds a half turn and L2 is reversed. Choice 4 keeps the full 270.
TEST(Marks, AngleNumbers) {
    struct Case { Line l2; int32_t choice; const char* text; };
    Line l1 = lineThrough(60, 60, 1, 0, kRed);
    for (const Case& k : {Case{lineThrough(60, 60, 0, -1, kRed), 0, "a=90\xB0"},
                          Case{lineThrough(60, 60, 0, 1, kRed), 0, "a=90\xB0"},
                          Case{lineThrough(60, 60, 0, 1, kRed), 4, "a=270\xB0"},
                          Case{lineThrough(60, 60, 0, 1, kRed), 2, "a=90\xB0"},
                          Case{lineThrough(60, 60, 0.5, -0.8660254037844386, kRed), 4, "a=60\xB0"}}) {
        Canvas c(120, 120), blank(120, 120);
        double radius = 40;
        EXPECT_EQ(PLXD_MARKANDNUMBERANGLE(c.target(), &l1, &k.l2, "a", &barcodeFont(), &k.choice, &radius), 0);
        PLXD_MARKANDNUMBERANGLE(blank.target(), &l1, &k.l2, "a", &blankFont(), &k.choice, &radius);
        int x, y;
        EXPECT_EQ(labelDifference(c, blank, kRed, x, y), k.text) << c.picture(kRed);
    }
    // Three points: the lines run from V to A and to B, choice 4.
    Canvas c(120, 120), blank(120, 120);
    Point a = pointAt(100, 60, kRed), v = pointAt(60, 60, kRed), b = pointAt(60, 20, kRed);
    double radius = 40;
    // The three-point form takes no choice and measures counterclockwise from V to A round to V to
    // B.
    EXPECT_EQ(PLXD_MARKANDNUMBERANGLEPT(c.target(), &a, &v, &b, "b", &barcodeFont(), &radius), 0);
    PLXD_MARKANDNUMBERANGLEPT(blank.target(), &a, &v, &b, "b", &blankFont(), &radius);
    int x, y;
    EXPECT_EQ(labelDifference(c, blank, kRed, x, y), "b=90\xB0");
    // Centred at 0.65 r along the bisector at 45 degrees: round(60 + 18.38 - 2), round(60 - 18.38 - 5).
    EXPECT_EQ(x, 76);
    EXPECT_EQ(y, 37);
    Canvas plain(120, 120), plainBlank(120, 120);
    // Without the number the label is one column wide, so half its width is 0.5: 60 + 18.38 - 0.5
    // = 77.88, which rounds to 78.
    EXPECT_EQ(PLXD_MARKANGLEPT(plain.target(), &a, &v, &b, "b", &barcodeFont(), &radius), 0);
    PLXD_MARKANGLEPT(plainBlank.target(), &a, &v, &b, "b", &blankFont(), &radius);
    EXPECT_EQ(labelDifference(plain, plainBlank, kRed, x, y), "b");
    EXPECT_EQ(x, 78);
}

// An undefined point or line in any argument position makes each mark routine return -65536, and
// nothing reaches the canvas.
TEST(Marks, UndefinedObjects) {
    Canvas c(50, 50);
    Point p = pointAt(10, 10), u = pointAt(PLX_UNDEFINED, 0);
    Line l = lineThrough(0, 0, 1, 0), lu = lineThrough(PLX_UNDEFINED, 0, 1, 0);
    int32_t zero = 0;
    double r = 20;
    const Font* f = &barcodeFont();
    EXPECT_EQ(PLXD_MARKPOINT(c.target(), &u, "A", f, &zero), -65536);
    EXPECT_EQ(PLXD_MARKANGLE(c.target(), &l, &lu, "a", f, &zero, &r), -65536);
    EXPECT_EQ(PLXD_MARKANGLEPT(c.target(), &p, &u, &p, "a", f, &r), -65536);
    EXPECT_EQ(PLXD_MARKANDNUMBERANGLE(c.target(), &lu, &l, "a", f, &zero, &r), -65536);
    EXPECT_EQ(PLXD_MARKANDNUMBERANGLEPT(c.target(), &u, &p, &p, "a", f, &r), -65536);
    EXPECT_EQ(PLXD_MARKRIGHTANGLE(c.target(), &lu, &l, &zero, &r), -65536);
    EXPECT_EQ(PLXD_MARKRIGHTANGLEPT(c.target(), &p, &p, &u, &zero, &r), -65536);
    EXPECT_EQ(PLXD_MARKLINE(c.target(), &p, &u, "l", f, &zero), -65536);
    EXPECT_EQ(PLXD_MARKANDNUMBERLINE(c.target(), &u, &p, "l", f, &zero, &zero), -65536);
    EXPECT_EQ(c.inked(), 0);
}

}  // namespace
