// figure_test.cpp - the page's list of what was drawn on it.
#include <gtest/gtest.h>

#include <vector>

#include "canvas.h"
#include "drawing/figure.h"
#include "drawing/figure_paint.h"
#include "drawing/text.h"

namespace {

// Unlike the canvas.h helper, the shape comes third and the colour fourth, defaulting to 0, and
// the width is always 8, so the Mark recorded for `pointAt(20, 20, 4, 0x00FF00)` stores 4 as its
// width.
Point pointAt(double x, double y, int16_t shape = 0, uint32_t colour = 0) {
    Point p{};
    p.x = x;
    p.y = y;
    p.colour = colour;
    p.width = 8;
    p.shape = shape;
    return p;
}

// Collects the kind of each recorded item in order, so one comparison checks both which items were
// kept and their sequence.
std::vector<FigureKind> kinds() {
    std::vector<FigureKind> out;
    const FigureView& f = currentFigure();
    for (size_t i = 0; i < f.size(); ++i) out.push_back(f[i].kind);
    return out;
}

// `page` is the only recorded image: `figureStart` begins its figure with a single white Paper
// item, and `figureForget` drops it so the next test starts from nothing. `other` has the same
// size but is never started.
class FigureTest : public testing::Test {
protected:
    Canvas page{200, 150, 2};
    Canvas other{200, 150, 2};
    void SetUp() override {
        PLX_INIT();
        figureStart(page.image, 0xFFFFFF);
    }
    void TearDown() override { figureForget(page.image); }
};

TEST_F(FigureTest, RecordsWhatIsDrawnOnThePageOnlyInOrder) {
    // Drawing on an image other than the started one must add nothing, so the figure is still just
    // its Paper.
    drawSegment(other.image, pointAt(0, 0), pointAt(50, 50), penOf(0xFF0000));
    EXPECT_EQ(kinds(), std::vector<FigureKind>{FigureKind::Paper});

    drawSegment(page.image, pointAt(10, 10), pointAt(90, 40), penOf(0xFF0000, 3));
    Circle k{};
    k.x = 100;
    k.y = 75;
    k.radius = 30;
    k.colour = 0x0000FF;
    k.width = 3;
    drawCircleStroke(page.image, k);
    drawPointMark(page.image, pointAt(20, 20, 4, 0x00FF00));
    printText(page.image, "AB", builtinFont(true, 24), 5, 6, 0x123456, kMaskColour);
    // Each of the six calls on the page adds exactly one item, numbered 1 to 6 after the Paper at
    // index 0.
    fillTriangle(page.image, pointAt(0, 0), pointAt(100, 0), pointAt(0, 100), 0x00FF00, 100);
    fillCircle(page.image, k, 0x00FFFF, 255);
    EXPECT_EQ(kinds(), (std::vector<FigureKind>{FigureKind::Paper, FigureKind::Segment, FigureKind::Arc,
                                                FigureKind::Mark, FigureKind::Text, FigureKind::Polygon,
                                                FigureKind::Sector}));
    const FigureView& f = currentFigure();
    EXPECT_EQ(f[1].width, 3);
    EXPECT_EQ(f[1].colour, 0xFF0000u);
    // A ring of three strokes is one item, its middle half a pixel inside the radius.
    EXPECT_EQ(f[2].width, 3);
    EXPECT_DOUBLE_EQ(f[2].v[2], 29.5);
    EXPECT_TRUE(f[2].whole);
    EXPECT_EQ(f[3].width, 4);  // the shape
    EXPECT_EQ(f.textOf(f[4]), "AB");
    EXPECT_TRUE(f[4].greek);
    EXPECT_EQ(f[4].width, 24);
    // `extra` holds the opacity of 100 passed to `fillTriangle`, and `count` its three corners.
    EXPECT_EQ(f[5].extra, 100u);
    EXPECT_EQ(f[5].count, 3);
}

TEST_F(FigureTest, InstrumentsAreNotPartOfTheFigure) {
    drawRuler(page.image, pointAt(10, 100), pointAt(150, 100), 0, 40, 0x0000B0, 10);
    drawCompass(page.image, pointAt(50, 50), pointAt(120, 60), 100, 0xB0B0B0);
    drawPencil(page.image, pointAt(60, 60), 1.0, 80, 0);
    EXPECT_EQ(currentFigure().size(), 1u);
    drawSegment(page.image, pointAt(10, 10), pointAt(90, 40), penOf(0));
    EXPECT_EQ(currentFigure().size(), 2u) << "recording resumes after the instruments";
}

TEST_F(FigureTest, ViewsRestoreEarlierStatesAndStayIntact) {
    auto segment = [&](double y) { drawSegment(page.image, pointAt(0, y), pointAt(100, y), penOf(0)); };
    segment(10);
    // A view is a snapshot: drawing or restoring afterwards changes the current figure, not the
    // view.
    FigureView entry = figureTake(page.image);  // paper + 1
    segment(20);
    segment(30);
    FigureView later = figureTake(page.image);  // paper + 3
    // This rewinds the figure to Paper plus the segment at y = 10, discarding the segments at 20
    // and 30.
    figureRestore(page.image, entry);
    EXPECT_EQ(currentFigure().size(), 2u);
    segment(40);  // a drag pass: drawn after restoring the entry picture
    ASSERT_EQ(currentFigure().size(), 3u);
    EXPECT_DOUBLE_EQ(currentFigure()[2].v[1], 40);
    // The view taken further on still holds its own items, and the entry view its own.
    ASSERT_EQ(later.size(), 4u);
    EXPECT_DOUBLE_EQ(later[2].v[1], 20);
    EXPECT_DOUBLE_EQ(later[3].v[1], 30);
    EXPECT_EQ(entry.size(), 2u);
    // Restoring the later view brings back all four of its items, even though the figure was
    // rewound and then extended in between.
    figureRestore(page.image, later);
    EXPECT_EQ(currentFigure().size(), 4u);
    // A view of another image restores nothing onto the page.
    figureRestore(other.image, entry);
    EXPECT_EQ(currentFigure().size(), 4u);
    EXPECT_TRUE(figureTake(other.image).empty());
}

TEST_F(FigureTest, ClearingStartsAgainFromPaperAndCopiesKeepTheirPart) {
    drawSegment(page.image, pointAt(0, 5), pointAt(100, 5), penOf(0));
    FigureView old = figureTake(page.image);
    // `figurePaper` clears the figure down to one Paper item of the new colour.
    figurePaper(page.image, 0x00FF00);
    ASSERT_EQ(currentFigure().size(), 1u);
    EXPECT_EQ(currentFigure()[0].colour, 0x00FF00u);
    figurePaper(other.image, 0xFF0000);  // not the page: nothing
    EXPECT_EQ(currentFigure()[0].colour, 0x00FF00u);
    // The copy is a single item whose `v[0]` keeps the offset 120. `copyOf` returns the stored
    // view, which still has its own two items (Paper and the segment at y = 5).
    figureAddCopy(page.image, old, 120, 80);
    ASSERT_EQ(currentFigure().size(), 2u);
    const FigureItem& copy = currentFigure()[1];
    EXPECT_EQ(copy.kind, FigureKind::Copy);
    EXPECT_DOUBLE_EQ(copy.v[0], 120);
    ASSERT_NE(currentFigure().copyOf(copy), nullptr);
    EXPECT_EQ(currentFigure().copyOf(copy)->size(), 2u);
}

TEST_F(FigureTest, FarShapesAreCutOrLeftOut) {
    // A segment reaching far beyond the page is kept cut near the page; one wholly off it and
    // a circle that cannot reach it are not kept.
    drawSegment(page.image, pointAt(-1e12, 50), pointAt(1e12, 50), penOf(0));
    ASSERT_EQ(currentFigure().size(), 2u);
    // On the 200-pixel-wide page, both recorded ends stay within 10 pixels of its sides.
    EXPECT_GT(currentFigure()[1].v[0], -10);
    EXPECT_LT(currentFigure()[1].v[2], 210);
    drawSegment(page.image, pointAt(-500, -500), pointAt(-400, -300), penOf(0));
    Circle k{};
    k.x = 100;
    k.y = 75;
    k.radius = 1000;
    k.colour = 0;
    k.width = 1;
    drawCircleStroke(page.image, k);
    // The size stays 2. For the circle, the page corner farthest from (100, 75) is about 125 away
    // (√(100² + 75²)), so a ring of radius 1000 never crosses the page.
    EXPECT_EQ(currentFigure().size(), 2u);
}

TEST(FigureNumbers, WrittenShortWithoutExponentOrNegativeZero) {
    struct Case {
        double v;
        int decimals;
        const char* text;
    };
    // The cases show the rules: values are rounded to `decimals`, trailing zeros are dropped, a
    // result that rounds to zero is written "0" and never "-0", there is no exponent, and 1e300
    // comes out as 10^12.
    const Case cases[] = {
        {0, 2, "0"},         {12.5, 2, "12.5"},    {-0.004, 2, "0"},    {-0.005, 2, "-0.01"},
        {639.499, 2, "639.5"}, {1e7, 2, "10000000"}, {0.1 + 0.2, 3, "0.3"}, {2.25, 1, "2.3"},
        {-1234.5678, 4, "-1234.5678"}, {1e300, 0, "1000000000000"},
    };
    for (const Case& c : cases) {
        // Starting from "x" checks that the number is appended to `out` rather than replacing it.
        std::string out = "x";
        appendNumber(out, c.v, c.decimals);
        EXPECT_EQ(out, std::string("x") + c.text) << c.v;
    }
}

}  // namespace
