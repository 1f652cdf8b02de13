// Instruments: ruler ticks and sides, the compass's opening and hinge, the set square's
// quadrant, the protractor's ticks and strip, the pencil's outline.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas.h"

namespace {

constexpr uint32_t kBlue = 0x0000B0;
constexpr double kStep = 0.174532750666508;

std::vector<int> inkedInRow(const Canvas& c, int y, int x0, int x1) {
    std::vector<int> xs;
    for (int x = x0; x <= x1; ++x)
        if (c.is(x, y, kBlue)) xs.push_back(x);
    return xs;
}

TEST(Instruments, RulerTicksEveryTenPixelsLongAtTensMediumAtFives) {
    Canvas c(200, 150);
    Point a = pointAt(20, 50), b = pointAt(120, 50);
    int32_t side = 0, spacing = 10;
    double width = 50;
    uint32_t colour = kBlue;
    EXPECT_EQ(PLXD_RULERTOOL(c.target(), &a, &b, &side, &width, &colour, &spacing), 0);
    // Ticks start at A's place, two pixels below the segment (the clockwise side of A -> B),
    // and run 25 (long), 17.5 (medium) or 10 pixels into the ruler.
    EXPECT_EQ(inkedInRow(c, 57, 15, 125), (std::vector<int>{20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
    EXPECT_EQ(inkedInRow(c, 67, 15, 125), (std::vector<int>{20, 70, 120}));
    EXPECT_EQ(inkedInRow(c, 74, 15, 125), (std::vector<int>{20, 120}));
    // The outline: along the line from 50 before A to 50 beyond B, and 50 pixels down.
    EXPECT_EQ(inkedInRow(c, 52, 0, 199).size(), 171u);  // x 0 to 170
    EXPECT_TRUE(c.is(170, 80, kBlue) && c.is(100, 102, kBlue));
    EXPECT_TRUE(inkedInRow(c, 49, 0, 199).empty());
    EXPECT_TRUE(inkedInRow(c, 103, 0, 199).empty());

    Canvas other(200, 150);
    side = 1;
    PLXD_RULERTOOL(other.target(), &a, &b, &side, &width, &colour, &spacing);
    EXPECT_EQ(inkedInRow(other, 43, 15, 125).size(), 11u);  // above the line now
    EXPECT_TRUE(inkedInRow(other, 51, 0, 199).empty());

    Canvas plain(200, 150);
    side = 0;
    spacing = 0;
    PLXD_RULERTOOL(plain.target(), &a, &b, &side, &width, &colour, &spacing);
    EXPECT_TRUE(inkedInRow(plain, 57, 15, 125).empty());
}

TEST(Instruments, RulerOnOnePointIsRefused) {
    Canvas c(50, 50);
    Point a = pointAt(20, 20);
    int32_t side = 0, spacing = 10;
    double width = 30;
    uint32_t colour = kBlue;
    EXPECT_EQ(PLXD_RULERTOOL(c.target(), &a, &a, &side, &width, &colour, &spacing), -1);
    EXPECT_EQ(c.inked(), 0);
}

TEST(Instruments, CompassRefusesAnOpeningUnderHalfAPixel) {
    Canvas c(100, 100);
    Point needle = pointAt(50, 50), close = pointAt(50.3, 50.2), half = pointAt(50.5, 50);
    uint32_t colour = kBlue;
    EXPECT_EQ(PLXD_COMPASSTOOL(c.target(), &needle, &close, 160, &colour), -1);
    EXPECT_EQ(c.inked(), 0);
    EXPECT_EQ(PLXD_COMPASSTOOL(c.target(), &needle, &half, 40, &colour), 0);
    EXPECT_GT(c.inked(), 0);
}

TEST(Instruments, CompassHingeHandleAndLead) {
    Canvas c(300, 300);
    // Opening 100 leftwards: the hinge lies on the clockwise side of needle -> pencil, above,
    // sqrt(160² - 50²) = 152 from the chord: at (150, 98); the handle runs 16 pixels further up
    // with a pen of 13.
    Point needle = pointAt(200, 250), pencil = pointAt(100, 250);
    uint32_t colour = kBlue;
    EXPECT_EQ(PLXD_COMPASSTOOL(c.target(), &needle, &pencil, 160, &colour), 0);
    EXPECT_TRUE(c.is(150, 90, kBlue) && c.is(145, 90, kBlue) && c.is(155, 90, kBlue));
    EXPECT_FALSE(c.is(150, 78, kBlue));
    EXPECT_FALSE(c.is(150, 200, kBlue));  // nothing between the legs
    // The needle reaches the needle point, the lead the pencil point, filled.
    EXPECT_TRUE(c.is(200, 250, kBlue) || c.is(200, 249, kBlue));
    EXPECT_TRUE(c.is(100, 250, kBlue));
    EXPECT_TRUE(c.is(102, 243, kBlue));
    int x0, y0, x1, y1;
    ASSERT_TRUE(c.box(kBlue, x0, y0, x1, y1));
    EXPECT_EQ(y0, 82);
    EXPECT_EQ(y1, 250);
}

TEST(Instruments, CompassLegsLengthenToReach) {
    Canvas c(500, 300);
    // Opening 400 with legs of 100: the legs become 220, the hinge sits sqrt(220² - 200²) =
    // 91.65 below the chord, the handle 22 further with a pen of 18.
    Point needle = pointAt(50, 100), pencil = pointAt(450, 100);
    uint32_t colour = kBlue;
    EXPECT_EQ(PLXD_COMPASSTOOL(c.target(), &needle, &pencil, 100, &colour), 0);
    int x0, y0, x1, y1;
    ASSERT_TRUE(c.box(kBlue, x0, y0, x1, y1));
    EXPECT_EQ(y1, 214);
    EXPECT_TRUE(c.is(250, 205, kBlue) && c.is(242, 205, kBlue));
}

TEST(Instruments, SetSquareQuadrantFollowsTheFlags) {
    Line l1 = lineThrough(100, 100, 1, 0), l2 = lineThrough(100, 100, 0, 1);
    double size = 60;
    uint32_t colour = kBlue;
    struct Case { int32_t flags; int legX, legY; int x0, y0, x1, y1; };
    // Legs 2 pixels off both lines, 60 long; the box of the outline.
    for (const Case& k : {Case{0, 102, 130, 102, 102, 162, 162}, Case{3, 98, 70, 38, 38, 98, 98},
                          Case{1, 98, 130, 38, 102, 98, 162}, Case{2, 102, 70, 102, 38, 162, 98}}) {
        Canvas c(200, 200);
        EXPECT_EQ(PLXD_SQUARETOOL(c.target(), &l1, &l2, &k.flags, &size, &colour), 0);
        EXPECT_TRUE(c.is(k.legX, k.legY, kBlue)) << "flags " << k.flags << "\n" << c.picture(kBlue);
        int x0, y0, x1, y1;
        ASSERT_TRUE(c.box(kBlue, x0, y0, x1, y1));
        EXPECT_NEAR(x0, k.x0, 1) << "flags " << k.flags;
        EXPECT_NEAR(y0, k.y0, 1) << "flags " << k.flags;
        EXPECT_NEAR(x1, k.x1, 1) << "flags " << k.flags;
        EXPECT_NEAR(y1, k.y1, 1) << "flags " << k.flags;
    }
}

TEST(Instruments, ProtractorNineteenTicksHalfDiscAndStrip) {
    Line base = lineThrough(150, 150, 1, 0);
    Point centre = pointAt(150, 150);
    double diameter = 200;
    uint32_t colour = kBlue;
    for (int32_t side : {0, 1}) {
        Canvas c(300, 300);
        EXPECT_EQ(PLXD_PROTRACTORTOOL(c.target(), &centre, &base, &side, &diameter, &colour), 0);
        const double s = side == 0 ? 1 : -1;  // the half disc above for side 0, below otherwise
        for (int i = 0; i < 19; ++i) {
            double t = i * kStep;
            int x = pixelIndex(150 + 92.5 * std::cos(t)), y = pixelIndex(150 - s * 92.5 * std::sin(t));
            bool near = false;
            for (int dx = -1; dx <= 1; ++dx) near |= c.is(x + dx, y, kBlue) || c.is(x, y + dx, kBlue);
            EXPECT_TRUE(near) << "tick " << i << " side " << side;
        }
        for (int i = 0; i < 18; ++i) {
            double t = (i + 0.5) * kStep;
            EXPECT_FALSE(c.is(pixelIndex(150 + 92.5 * std::cos(t)), pixelIndex(150 - s * 92.5 * std::sin(t)), kBlue))
                << "between ticks " << i << " side " << side;
        }
        EXPECT_TRUE(c.is(150, 150 - int(s * 100), kBlue));                       // the outer arc
        EXPECT_TRUE(c.is(150, side == 0 ? 183 : 116, kBlue));                    // the strip's far side
        EXPECT_TRUE(c.is(150, 150, kBlue));                                      // the middle of the base
        EXPECT_FALSE(c.is(150, side == 0 ? 110 : 190, kBlue));                   // inside the half disc
    }
}

TEST(Instruments, PencilOutline) {
    Canvas c(300, 200);
    Point tip = pointAt(100, 100);
    uint32_t colour = kBlue;
    EXPECT_EQ(PLXD_PENCILTOOL(c.target(), &tip, 0.0, 160.0, &colour), 0);
    EXPECT_TRUE(c.is(100, 100, kBlue));                          // the tip
    EXPECT_TRUE(c.is(260, 100, kBlue) && c.is(260, 95, kBlue));  // the far end
    EXPECT_TRUE(c.is(200, 92, kBlue) && c.is(200, 108, kBlue));  // the body, 16 wide
    EXPECT_FALSE(c.is(200, 96, kBlue));
    EXPECT_TRUE(c.is(120, 96, kBlue) || c.is(120, 95, kBlue));    // the point's upper side
    int x0, y0, x1, y1;
    ASSERT_TRUE(c.box(kBlue, x0, y0, x1, y1));
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({100, 92, 260, 108}));
}

TEST(Instruments, UndefinedInputs) {
    Canvas c(100, 100);
    Point p = pointAt(10, 10), u = pointAt(PLX_UNDEFINED, 0);
    Line l = lineThrough(0, 0, 1, 0), lu = lineThrough(PLX_UNDEFINED, 0, 1, 0);
    uint32_t colour = kBlue;
    int32_t side = 0, spacing = 10;
    double size = 50;
    EXPECT_EQ(PLXD_PENCILTOOL(c.target(), &u, 0, 100, &colour), -65536);
    EXPECT_EQ(PLXD_RULERTOOL(c.target(), &p, &u, &side, &size, &colour, &spacing), -65536);
    EXPECT_EQ(PLXD_COMPASSTOOL(c.target(), &u, &p, 100, &colour), -65536);
    EXPECT_EQ(PLXD_SQUARETOOL(c.target(), &l, &lu, &side, &size, &colour), -65536);
    EXPECT_EQ(PLXD_PROTRACTORTOOL(c.target(), &p, &lu, &side, &size, &colour), -65536);
    EXPECT_EQ(c.inked(), 0);
}

}  // namespace
