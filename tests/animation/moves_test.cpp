// Instrument moves: the set square's size and slide, the parallel, the protractor's side, the
// phases skipped after an event and the segment always left on the page.
#include <cmath>

#include "animation/animate.h"
#include "drawing/draw.h"
#include "fixture.h"
#include "geometry/geometry.h"

namespace {

using namespace plxtest;

constexpr uint32_t kSquare = 0x0000B0;
constexpr uint32_t kRuler = 0x00B000;
constexpr uint32_t kPencil = 0xFF0000;

class Moves : public Headless {};

// The rightmost pixel of a colour in rows y0..y1, or -1.
int rightmost(const uint8_t* image, uint32_t colour, int y0, int y1) {
    for (int x = imageWidth(image) - 1; x >= 0; --x)
        if (countColour(image, colour, x, y0, x, y1) > 0) return x;
    return -1;
}

TEST_F(Moves, SetSquareGrowsWhenThePointIsFar) {
    // l is the row y = 200 running right; the square first lies at F + 20 with its leg along l
    // two pixels below it, reaching size + 2 pixels from its corner.
    const Line l = ln(0, 200, 1, 0);
    for (auto [distance, size] : {std::pair{100.0, 160}, std::pair{150.0, 170}}) {
        start("");
        Image page(640, 480);
        FrameRecorder rec;
        int32_t event = -7;
        Line r = animateRightAngle(Stage{{page.get(), 0, 0}, kInstruments, event}, l,
                                   pt(300, 200 + distance), 2.0, SquareAndRuler{160, 50, kSquare, kRuler});
        EXPECT_EQ(event, 0);
        EXPECT_NEAR(r.x, 300, 1e-9);
        EXPECT_NEAR(r.dx, 0, 1e-9);
        ASSERT_GE(rec.frames.size(), 2u);
        EXPECT_NEAR(rightmost(rec.frames[0].image.data(), kSquare, 201, 203), 322 + size, 1.5);
        EXPECT_EQ(countColour(rec.frames[0].image.data(), kRuler, 0, 0, 639, 479), 0);
        EXPECT_GT(countColour(rec.frames[1].image.data(), kRuler, 0, 0, 639, 479), 0);
    }
}

TEST_F(Moves, RightAngleSlidesInFramesAndLeavesItsLastFrame) {
    Image page(640, 480);
    Image before(page.get());
    FrameRecorder rec;
    int32_t event = 0;
    double t0 = now();
    animateRightAngle(Stage{{page.get(), 0, 0}, kInstruments, event}, ln(0, 200, 1, 0), pt(300, 300), 2.0,
                      SquareAndRuler{160, 50, kSquare, kRuler});
    // Square, ruler, then 40 slide frames; two tool pauses of 2 s and the 2 s slide.
    EXPECT_EQ(rec.frames.size(), 42u);
    EXPECT_NEAR(now() - t0, 6.0, 0.15);
    // The last frame (square and ruler) stays on the page for the caller to restore.
    EXPECT_GT(countColour(page.get(), kSquare, 0, 0, 639, 479), 0);
    EXPECT_GT(countColour(page.get(), kRuler, 0, 0, 639, 479), 0);
    EXPECT_EQ(liveBackupCount(), 0);
}

TEST_F(Moves, PointOnTheLineGivesThePerpendicularButNoSegment) {
    Image page(640, 480);
    Image before(page.get());
    FrameRecorder rec;
    int32_t event = 0;
    const Line l = ln(100, 200, 50, 0);
    const Point p = pt(300, 200);
    Line r = animateDrawRightAngle(Stage{{page.get(), 0, 0}, kInstruments, event}, l, p, 2.0,
                                   pen(0x800080, 2, 0x0F0F), SquareAndRuler{160, 50, kSquare, kRuler},
                                   kPencil | kStrokePencilAndRuler);
    Line expected = PLX_MAKERIGHTANGLE(&p, &l);
    EXPECT_EQ(r.x, expected.x);
    EXPECT_EQ(r.y, expected.y);
    EXPECT_EQ(r.dx, expected.dx);
    EXPECT_EQ(r.dy, expected.dy);
    EXPECT_EQ(r.colour, 0x800080u);
    EXPECT_EQ(r.width, 2);
    EXPECT_EQ(r.style, 0x0F0F);
    EXPECT_TRUE(before.sameAs(page.get()));
    // The corner moved 20 pixels back along l and 20 across it: from (280, 200) to (300, 220),
    // the legs running up and right (outer corner 2 pixels in from both).
    ASSERT_EQ(rec.frames.size(), 42u);
    EXPECT_TRUE(hasColour(rec.frames[0].image.data(), 282, 198, kSquare));
    EXPECT_TRUE(hasColour(rec.frames.back().image.data(), 302, 218, kSquare));
    EXPECT_TRUE(hasColour(rec.frames.back().image.data(), 302, 150, kSquare));
}

TEST_F(Moves, DrawnPerpendicularRunsFromTheFootAtLeastTheSquaresSize) {
    struct Case {
        Point p;
        Point end;  // the far end of the segment from the foot (300, 200)
    };
    const Case cases[] = {
        {pt(300, 260), pt(300, 300)},  // 60 below: lengthened to the size, 100
        {pt(300, 50), pt(300, 50)},    // 150 above: to p itself
    };
    for (const Case& c : cases) {
        start("");
        Image page(640, 480);
        drawCircle(page.get(), 500, 300, 40, 0x008000);
        Image expected(page.get());
        Line thePen = pen(0x000080, 2);
        drawSegment(expected.get(), pt(300, 200), c.end, thePen);
        int32_t event = 0;
        animateDrawRightAngle(Stage{{page.get(), 0, 0}, kInstruments, event}, ln(0, 200, 1, 0), c.p, 2.0,
                              thePen, SquareAndRuler{100, 50, kSquare, kRuler},
                              kPencil | kStrokePencilAndRuler);
        EXPECT_EQ(event, 0);
        EXPECT_TRUE(expected.sameAs(page.get()));
        EXPECT_TRUE(screenShows(screen(), page.get(), 0, 0));
    }
}

TEST_F(Moves, ParallelSlidesFromBeyondTheLineToShortOfThePoint) {
    // l: y = 200 running right; p 100 above it. h = 0.7071 * 160; the corner starts at
    // S = (400, 200 + 3 + h) and ends at Q = (300, 100 + 3 + h); the square's outer corner is
    // 2 * 1.4142 pixels above its corner.
    Image page(640, 480);
    Image before(page.get());
    FrameRecorder rec;
    int32_t event = 0;
    const Line l = ln(0, 200, 1, 0);
    const Point p = pt(300, 100);
    Line r = animateDrawParallel(Stage{{page.get(), 0, 0}, kInstruments, event}, l, p, 2.0, pen(0),
                                 SquareAndRuler{160, 50, kSquare, kRuler}, kPencil | kStrokePencilAndRuler);
    EXPECT_EQ(event, 0);
    EXPECT_NEAR(r.x, 300, 1e-9);
    EXPECT_NEAR(r.y, 100, 1e-9);
    EXPECT_NEAR(r.dy, 0, 1e-9);
    EXPECT_GT(r.dx, 0);
    double h = 0.7071 * 160;
    ASSERT_GE(rec.frames.size(), 42u);
    const uint8_t* first = rec.frames[0].image.data();
    const uint8_t* last = rec.frames[41].image.data();
    int sy = int(std::lround(200 + 3 + h - 2.83)), qy = int(std::lround(100 + 3 + h - 2.83));
    EXPECT_GT(countColour(first, kSquare, 399, sy - 1, 401, sy + 1), 0);
    EXPECT_GT(countColour(last, kSquare, 299, qy - 1, 301, qy + 1), 0);
    // The long side lies along l at first and passes through p at the end.
    EXPECT_GT(countColour(first, kSquare, 300, 199, 300, 201), 0);
    EXPECT_GT(countColour(last, kSquare, 300, 99, 300, 101), 0);
    // Afterwards: the page as it was plus the segment p - h .. p + h.
    Image expected(before.get());
    drawSegment(expected.get(), pt(300 - h, 100), pt(300 + h, 100), pen(0));
    EXPECT_TRUE(expected.sameAs(page.get()));
}

TEST_F(Moves, ProtractorLiesOnTheSideTheAngleOpensTo) {
    // A protractor of diameter 160 on l (y = 200) centred on p = (300, 200): its rim passes
    // (300, 120) on the upper side and (300, 280) on the lower.
    const Line l = ln(0, 200, 1, 0);
    for (double angle : {1.0, 4.0, -0.5}) {
        SCOPED_TRACE(angle);
        start("");
        Image page(640, 480);
        FrameRecorder rec;
        int32_t event = 0;
        animateProtractor(Stage{{page.get(), 0, 0}, kInstruments, event}, l, pt(300, 200), angle, 2.0, 160,
                          pen(0), kSquare | kStrokeShowTool);
        ASSERT_FALSE(rec.frames.empty());
        const uint8_t* f = rec.frames[0].image.data();
        bool above = countColour(f, kSquare, 298, 118, 302, 122) > 0;
        bool below = countColour(f, kSquare, 298, 278, 302, 282) > 0;
        EXPECT_EQ(above, angle > 0 && angle < kPi);
        EXPECT_EQ(below, !(angle > 0 && angle < kPi));
    }
}

TEST_F(Moves, ProtractorLeavesOnlyTheLineFromTheVertexToTheMark) {
    // p lies 40 below l: the vertex is its foot (300, 200); the mark is 90 pixels out along the
    // ray at one radian. With flags 0 no instrument shows, only the growing line.
    const Line l = ln(0, 200, 1, 0);
    const Point v = pt(300, 200);
    Point m2 = pt(300 + 90 * std::cos(1.0), 200 - 90 * std::sin(1.0));
    for (uint32_t flags : {kSquare | kStrokeShowTool, 0u}) {
        SCOPED_TRACE(flags);
        start("");
        Image page(640, 480);
        drawCircle(page.get(), 100, 100, 50, 0x008000);
        Image expected(page.get());
        drawSegment(expected.get(), v, m2, pen(0x800000));
        FrameRecorder rec;
        int32_t event = 0;
        Line r = animateProtractor(Stage{{page.get(), 0, 0}, kInstruments, event}, l, pt(300, 240), 1.0, 2.0,
                                   160, pen(0x800000), flags);
        EXPECT_EQ(event, 0);
        EXPECT_NEAR(r.x, 300, 1e-9);
        EXPECT_NEAR(r.y, 200, 1e-9);
        EXPECT_NEAR(std::atan2(-r.dy, r.dx), 1.0, 1e-9);
        EXPECT_EQ(r.colour, 0x800000u);
        EXPECT_TRUE(expected.sameAs(page.get()));
        int instruments = 0;
        for (const Frame& f : rec.frames) instruments += countColour(f.image.data(), kSquare, 0, 0, 639, 479);
        if (flags == 0) {
            EXPECT_EQ(instruments, 0);
            EXPECT_EQ(rec.frames.size(), 40u);  // the final stroke alone
        } else {
            EXPECT_GT(instruments, 0);
            // Vertex mark (40 frames), protractor with the vertex mark, angle mark (40 and its
            // last frame), ruler, line (40 and the finished page): once the protractor is lifted
            // only the angle mark stays, and the upper half of the vertex mark is gone.
            ASSERT_EQ(rec.frames.size(), 123u);
            EXPECT_GT(countColour(rec.frames[40].image.data(), 0x800000, 299, 195, 300, 197), 0);
            EXPECT_EQ(countColour(rec.frames[82].image.data(), 0x800000, 299, 195, 300, 197), 0);
            EXPECT_GT(countColour(rec.frames[82].image.data(), 0x800000, int(m2.x) - 3,
                                  int(m2.y) - 3, int(m2.x) + 3, int(m2.y) + 3),
                      0);
        }
    }
}

TEST_F(Moves, AnEventSkipsTheLaterPhasesButTheSegmentIsDrawn) {
    struct Case {
        const char* name;
        const char* events;
        size_t minFrames, maxFrames;  // frames shown before the event ended the move
    };
    // Square at 0 s, ruler at 2 s, slide from 4 s, pencil from 6 s, 20 frames a second.
    const Case cases[] = {
        {"key in the first pause", "500 key a", 1, 1},
        {"key in the ruler's pause", "3000 key a", 2, 2},
        {"key during the slide", "5000 key a", 15, 25},
        {"click during the pencil stroke", "7000 down 10 10\n7100 up", 55, 65},
    };
    const Line l = ln(0, 200, 1, 0);
    const Point p = pt(300, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool parallel : {false, true}) {
            start(c.events);
            Image page(640, 480);
            Image expected(page.get());
            if (parallel) drawSegment(expected.get(), pt(300 - 0.7071 * 160, 50), pt(300 + 0.7071 * 160, 50), pen(0));
            else drawSegment(expected.get(), pt(300, 200), pt(300, 40), pen(0));  // size 160 > 150
            FrameRecorder rec;
            int32_t event = 0;
            if (parallel)
                animateDrawParallel(Stage{{page.get(), 0, 0}, kInstruments, event}, l, p, 2.0, pen(0),
                                    SquareAndRuler{160, 50, kSquare, kRuler},
                                    kPencil | kStrokePencilAndRuler);
            else
                animateDrawRightAngle(Stage{{page.get(), 0, 0}, kInstruments, event}, l, p, 2.0, pen(0),
                                      SquareAndRuler{160, 50, kSquare, kRuler},
                                      kPencil | kStrokePencilAndRuler);
            EXPECT_NE(event, 0);
            EXPECT_LE(rec.frames.size(), c.maxFrames);
            EXPECT_GE(rec.frames.size(), c.minFrames);
            EXPECT_TRUE(expected.sameAs(page.get()));
            EXPECT_TRUE(screenShows(screen(), page.get(), 0, 0));
            EXPECT_EQ(liveBackupCount(), 0);
        }
    }
}

TEST_F(Moves, UndefinedInputsGiveAnUndefinedLineAndDrawNothing) {
    Image page(200, 200);
    Image before(page.get());
    FrameRecorder rec;
    int32_t event = 5;
    Line r = animateRightAngle(Stage{{page.get(), 0, 0}, kInstruments, event}, undefinedLine(), pt(5, 5),
                               2.0, SquareAndRuler{160, 50, kSquare, kRuler});
    EXPECT_TRUE(isUndefined(r));
    EXPECT_EQ(event, 0);
    r = animateDrawParallel(Stage{{page.get(), 0, 0}, kInstruments, event}, ln(0, 0, 1, 0), undefinedPoint(),
                            2.0, pen(0), SquareAndRuler{160, 50, kSquare, kRuler}, 0);
    EXPECT_TRUE(isUndefined(r));
    r = animateProtractor(Stage{{page.get(), 0, 0}, kInstruments, event}, undefinedLine(), pt(5, 5), 1.0,
                          2.0, 160, pen(0), kStrokeShowTool);
    EXPECT_TRUE(isUndefined(r));
    EXPECT_TRUE(before.sameAs(page.get()));
    EXPECT_TRUE(rec.frames.empty());
}

}  // namespace
