// Sizes a script can ask for: huge radii, far corners, enormous pens and instruments, numbers
// that are not numbers. Every routine must return promptly with the visible part drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr int kW = 160, kH = 120;

TEST(Hostile, HugeCircles) {
    Canvas a(kW, kH);
    Circle far = circleAt(80, 60, 1e6);  // centred on the page, its stroke far outside
    EXPECT_EQ(PLXD_CIRCLE(a.target(), &far), 0);
    EXPECT_EQ(a.inked(), 0);

    Canvas b(kW, kH);
    Circle through = circleAt(80 + 1e6, 60, 1e6);  // passes through the page's middle column
    PLXD_CIRCLE(b.target(), &through);
    EXPECT_TRUE(b.is(81, 60, kInk));  // width 1: the stroke lies at radius - 0.5
    EXPECT_GT(b.count(kInk), kH - 2);

    for (int32_t width : {30000, std::numeric_limits<int32_t>::max()}) {
        Canvas c(kW, kH);
        Circle wide = circleAt(80, 60, 100, 0, 0, kInk, width);  // covers everything
        PLXD_CIRCLE(c.target(), &wide);
        EXPECT_EQ(c.count(kInk), kW * kH) << width;
    }
    Canvas q(kW, kH);  // an arc of that width covers its quarter of the page
    Circle quarter = circleAt(80, 60, 100, 0, 3.14159265358979 / 2, kInk, 30000);
    PLXD_CIRCLE(q.target(), &quarter);
    EXPECT_TRUE(q.is(81, 59, kInk) && q.is(159, 0, kInk) && q.is(120, 30, kInk));
    EXPECT_TRUE(q.is(78, 62, kPaper) && q.is(0, 119, kPaper) && q.is(40, 30, kPaper) && q.is(120, 90, kPaper));
    Canvas d(kW, kH);
    Circle nothing[] = {circleAt(80, 60, -5), circleAt(80, 60, NAN), circleAt(NAN, 60, 5),
                        circleAt(80, 60, INFINITY), circleAt(1e300, 1e300, 1e300, 0, 0, kInk, 1 << 30),
                        circleAt(80, 60, 10, NAN, 1), circleAt(80, 60, -1e300, 0, 0, kInk, 1 << 30)};
    for (Circle& k : nothing) EXPECT_EQ(PLXD_CIRCLE(d.target(), &k), 0);
    EXPECT_EQ(d.inked(), 0);
}

TEST(Hostile, WidePensAndFarSegments) {
    Canvas a(kW, kH);
    Line wide = lineThrough(0, 60, 1, 0.3, kInk, 30000);
    PLXD_LINE(a.target(), &wide);
    EXPECT_EQ(a.count(kInk), kW * kH);

    Canvas b(kW, kH);
    Point p = pointAt(20, 30), far = pointAt(1e300, 30);
    Line pen = lineThrough(0, 0, 0, 0, kInk, 1);
    PLXD_LINEP(b.target(), &p, &far, &pen);
    EXPECT_EQ(b.count(kInk), kW - 20);  // from x 20 to the right edge

    Canvas c(kW, kH);
    Point q = pointAt(-1e9, -1e9), r = pointAt(1e9, 1e9);
    Line dashed = lineThrough(0, 0, 0, 0, kInk, 3, int16_t(0xF0F0));
    PLXD_LINEP(c.target(), &q, &r, &dashed);
    EXPECT_GT(c.count(kInk), kH);
    EXPECT_LT(c.count(kInk), 3 * kH);

    // Both ends far beyond opposite sides: the whole row, however far (the page is too small a
    // fraction of such a segment to cut it by fractions of its length).
    for (double reach : {1e6, 1e18, 1e300}) {
        Canvas e(kW, kH);
        Point from = pointAt(reach, 30), to = pointAt(-reach, 30);
        PLXD_LINEP(e.target(), &from, &to, &pen);
        EXPECT_EQ(e.count(kInk), kW) << reach;
        Canvas f(kW, kH);
        Point top = pointAt(40, -reach), bottom = pointAt(40, reach);
        PLXD_LINEP(f.target(), &top, &bottom, &dashed);
        EXPECT_EQ(f.count(kInk), 3 * kH / 2) << reach;  // three strokes, half of each dashed
    }

    // One end on the page, the other 1e300 away down and to the left, given in either order:
    // the stroke follows x + y = 70 from the near end to the page's edge.
    for (bool farFirst : {false, true}) {
        Canvas g(kW, kH);
        Point nearEnd = pointAt(40, 30), farEnd = pointAt(-1e300, 1e300);
        if (farFirst) PLXD_LINEP(g.target(), &farEnd, &nearEnd, &pen);
        else PLXD_LINEP(g.target(), &nearEnd, &farEnd, &pen);
        int onLine = 0;
        for (int x = 0; x <= 40; ++x) onLine += g.is(x, 70 - x, kInk);
        EXPECT_EQ(onLine, 41) << farFirst;
        EXPECT_EQ(g.count(kInk), 41) << farFirst;
    }

    Canvas d(kW, kH);
    Point bad[] = {pointAt(NAN, 3), pointAt(INFINITY, 3), pointAt(-INFINITY, INFINITY), pointAt(1e308, -1e308)};
    Line thick = lineThrough(0, 0, 0, 0, kInk, 32767);
    for (Point& x : bad) {
        const int32_t result = x.x == PLX_UNDEFINED ? -65536 : 0;  // 1e308 marks an undefined point
        EXPECT_EQ(PLXD_LINEP(d.target(), &x, &p, &thick), result);
        EXPECT_EQ(PLXD_LINEP(d.target(), &x, &x, &thick), result);
    }
    EXPECT_EQ(d.inked(), 0);  // none of them is a segment that can be drawn
    Line nan = lineThrough(NAN, 0, 1, 0, kInk, 32767), inf = lineThrough(0, 0, INFINITY, 1, kInk, 5);
    EXPECT_EQ(PLXD_LINE(d.target(), &nan), 0);
    EXPECT_EQ(PLXD_LINE(d.target(), &inf), 0);
    double h = 1e300;
    EXPECT_EQ(PLXD_RECT(d.target(), &p, &q, &h, &thick), 0);
}

TEST(Hostile, PointMarksOfEverySize) {
    for (int16_t shape : {0, 2, 3, 4, 5, 8, 9, 10, 11, 1}) {
        Canvas c(kW, kH);
        Point p = pointAt(80, 60, kInk, 32767, shape);
        EXPECT_EQ(PLXD_POINT(c.target(), &p), 0);
        if (shape == 2 || shape == 4) { EXPECT_EQ(c.count(kInk), kW * kH) << shape; }
        Point n = pointAt(80, 60, kInk, -32768, shape);
        EXPECT_EQ(PLXD_POINT(c.target(), &n), 0);
    }
}

TEST(Hostile, HugeAndFarFills) {
    uint32_t colour = kRed;
    int32_t opacity = 255;
    Canvas a(kW, kH);
    Circle far = circleAt(1e7, 1e7, 100);
    EXPECT_EQ(PLXD_FILLCIRCLE(a.target(), &far, &colour, &opacity), 0);
    Circle farHuge = circleAt(-1e9, 60, 1e9 - 1000);  // reaches to 1000 left of the page
    PLXD_FILLCIRCLE(a.target(), &farHuge, &colour, &opacity);
    EXPECT_EQ(a.inked(), 0);

    Canvas b(kW, kH);
    Circle huge = circleAt(80, 60, 1e6);
    PLXD_FILLCIRCLE(b.target(), &huge, &colour, &opacity);
    EXPECT_EQ(b.count(kRed), kW * kH);

    Canvas c(kW, kH);  // a sector of a huge disc through angle 0: the right half of the page
    Circle sector = circleAt(80, 60, 1e6, 3 * 3.14159265358979 / 2, 3.14159265358979 / 2);
    PLXD_FILLCIRCLE(c.target(), &sector, &colour, &opacity);
    EXPECT_TRUE(c.is(100, 10, kRed) && c.is(150, 110, kRed));
    EXPECT_TRUE(c.is(60, 10, kPaper) && c.is(5, 110, kPaper));

    Canvas d(kW, kH);  // a disc larger than the page whose edge crosses it
    Circle edge = circleAt(80, 60 + 500, 530);
    PLXD_FILLCIRCLE(d.target(), &edge, &colour, &opacity);
    EXPECT_TRUE(d.is(80, 50, kRed) && d.is(80, 20, kPaper) && d.is(0, 119, kRed));

    Canvas e(kW, kH);  // the lower half of the page: a rectangle a billion wide
    Point left = pointAt(-1e9, 60), right = pointAt(1e9, 60);
    double h = 1e9;
    PLXD_FILLRECT(e.target(), &left, &right, &h, &colour, &opacity);
    EXPECT_TRUE(e.is(10, 70, kRed) && e.is(150, 119, kRed) && e.is(10, 50, kPaper));

    // Corners that are not numbers, or undefined (x = 1e308), fill nothing.
    Canvas f(kW, kH);
    Point bad[] = {pointAt(NAN, 0), pointAt(INFINITY, 0), pointAt(1e308, 1e308)};
    Point p = pointAt(10, 10), q = pointAt(100, 100);
    for (Point& x : bad) {
        const int32_t result = x.x == PLX_UNDEFINED ? -65536 : 0;
        EXPECT_EQ(PLXD_FILLTRIANGLE(f.target(), &p, &q, &x, &colour, &opacity), result);
        EXPECT_EQ(PLXD_FILLTRIANGLE(f.target(), &x, &x, &x, &colour, &opacity), result);
        EXPECT_EQ(PLXD_FILLRECT(f.target(), &p, &x, &h, &colour, &opacity), result);
    }
    Circle badCircles[] = {circleAt(NAN, 0, 10), circleAt(0, 0, NAN), circleAt(0, 0, INFINITY),
                           circleAt(0, 0, -1e300)};
    for (Circle& k : badCircles) EXPECT_EQ(PLXD_FILLCIRCLE(f.target(), &k, &colour, &opacity), 0);
    int32_t odd[] = {-1000, 1000, std::numeric_limits<int32_t>::min()};
    for (int32_t& o : odd) EXPECT_EQ(PLXD_FILLTRIANGLE(f.target(), &p, &q, &bad[0], &colour, &o), 0);
    EXPECT_EQ(f.inked(), 0);
    // A corner at -1e308 and a sector of radius 1e300 from -1e300 radians are shapes like any other.
    Canvas g(kW, kH);
    Point farCorner = pointAt(-1e308, 1e308);
    EXPECT_EQ(PLXD_FILLTRIANGLE(g.target(), &p, &q, &farCorner, &colour, &opacity), 0);
    EXPECT_TRUE(g.is(10, 100, kRed) && g.is(100, 10, kPaper)) << g.picture(kRed);
    Circle wild = circleAt(0, 0, 1e300, -1e300, 1e300);
    EXPECT_EQ(PLXD_FILLCIRCLE(g.target(), &wild, &colour, &opacity), 0);
}

TEST(Hostile, HugeInstruments) {
    Canvas c(kW, kH);
    uint32_t colour = kInk;
    Point a = pointAt(10, 60), b = pointAt(1e9, 60), p = pointAt(80, 60);
    int32_t side = 0, spacing = 1, flags = 0;
    double width = 50, huge = 1e9;
    EXPECT_EQ(PLXD_RULERTOOL(c.target(), &a, &b, &side, &width, &colour, &spacing), 0);
    // One tick a pixel from x 10 on, across the page.
    EXPECT_GE(c.count(kInk), kW - 10);
    PLXD_RULERTOOL(c.target(), &a, &b, &side, &huge, &colour, &spacing);
    spacing = std::numeric_limits<int32_t>::max();
    PLXD_RULERTOOL(c.target(), &a, &b, &side, &huge, &colour, &spacing);
    EXPECT_EQ(PLXD_PENCILTOOL(c.target(), &p, 1.0, 1e9, &colour), 0);
    EXPECT_EQ(PLXD_PENCILTOOL(c.target(), &p, NAN, INFINITY, &colour), 0);
    EXPECT_EQ(PLXD_COMPASSTOOL(c.target(), &a, &p, 1e9, &colour), 0);
    EXPECT_EQ(PLXD_COMPASSTOOL(c.target(), &a, &b, 1e300, &colour), 0);
    EXPECT_EQ(PLXD_COMPASSTOOL(c.target(), &a, &p, NAN, &colour), 0);
    Line l1 = lineThrough(80, 60, 1, 0), l2 = lineThrough(80, 60, 0, 1), parallel = lineThrough(0, 0, 2, 0);
    EXPECT_EQ(PLXD_SQUARETOOL(c.target(), &l1, &l2, &flags, &huge, &colour), 0);
    EXPECT_EQ(PLXD_SQUARETOOL(c.target(), &l1, &parallel, &flags, &huge, &colour), 0);
    EXPECT_EQ(PLXD_PROTRACTORTOOL(c.target(), &p, &l1, &side, &huge, &colour), 0);
    Line none = lineThrough(80, 60, 0, 0);
    EXPECT_EQ(PLXD_PROTRACTORTOOL(c.target(), &p, &none, &side, &width, &colour), 0);
}

TEST(Hostile, LabelsFarAwayAndOfAnyLength) {
    Canvas c(kW, kH);
    const Font& font = barcodeFont();
    Point far = pointAt(1e300, -1e300), p = pointAt(10, 10), q = pointAt(1e300, 1e300);
    int32_t placement = 5, side = 0x100, unit = 1, choice = 2;
    double radius = 1e9;
    EXPECT_EQ(PLXD_MARKPOINT(c.target(), &far, "far", &font, &placement), 0);
    EXPECT_EQ(PLXD_MARKLINE(c.target(), &p, &q, "AB", &font, &side), 0);
    EXPECT_EQ(PLXD_MARKANDNUMBERLINE(c.target(), &p, &q, "AB", &font, &side, &unit), 0);
    unit = 7;
    EXPECT_EQ(PLXD_MARKANDNUMBERLINE(c.target(), &p, &q, "AB", &font, &side, &unit), 0);
    Line l1 = lineThrough(80, 60, 1, 0), l2 = lineThrough(20, 20, 3, 0);  // parallel: far crossing
    EXPECT_EQ(PLXD_MARKANDNUMBERANGLE(c.target(), &l1, &l2, "a", &font, &choice, &radius), 0);
    Line l3 = lineThrough(80, 60, 0, 1);
    EXPECT_EQ(PLXD_MARKANDNUMBERANGLE(c.target(), &l1, &l3, "a", &font, &choice, &radius), 0);
    radius = NAN;
    EXPECT_EQ(PLXD_MARKANGLE(c.target(), &l1, &l3, nullptr, &font, &choice, &radius), 0);
    EXPECT_EQ(PLXD_MARKRIGHTANGLE(c.target(), &l1, &l3, &choice, &radius), 0);
    std::string longText(100000, 'x');
    placement = 0;
    EXPECT_EQ(PLXD_MARKPOINT(c.target(), &p, longText.c_str(), &font, &placement), 0);
    EXPECT_EQ(PLXD_MARKPOINT(c.target(), &p, "x", nullptr, &placement), -3) << "no font: a bad argument";
}

}  // namespace
