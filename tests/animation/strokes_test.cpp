// Animated strokes: frames, the pencil's lean, the page left behind, interruptions, arcs.
#include <cmath>

#include "animation/animate.h"
#include "drawing/draw.h"
#include "fixture.h"
#include "geometry/geometry.h"

namespace {

using namespace plxtest;

// Tool colour; the tests OR it with the kStroke* bits to form the flags word, then count pixels of
// this colour to find the pencil, ruler or compass.
constexpr uint32_t kRed = 0xFF0000;
// Multiplier from degrees to radians, so 350 * kDeg is an angle in the unit that the Circle
// records take.
constexpr double kDeg = kPi / 180;

// Each test uses the Headless fixture for screen(), now() and start(events), which read the
// display and the clock and queue timed input.
class Strokes : public Headless {};

// Earlier content of a page: a filled box and a circle the strokes must not disturb.
void drawBackground(uint8_t* page) {
    // The box and the circle give the page content of its own, so any pixel that an animation
    // restores wrongly shows as a difference from the copy kept in expected.
    drawLine(page, 20, 300, 200, 380, 0x80C0FF, LineKind::FilledBox);
    drawCircle(page, 400, 120, 60, 0x008000);
}

// Pixel of the circle about (cx, cy) of radius r at direction angle a (one-pixel stroke at r - 0.5).
bool arcPixelNear(const uint8_t* image, double cx, double cy, double r, double a, uint32_t colour) {
    // The sine term is subtracted because screen y grows downward, so angle a turns
    // counter-clockwise on the screen; for cx = 200, r = 100 and a = 0, lround(299.5) gives x =
    // 300.
    int x = int(std::lround(cx + (r - 0.5) * std::cos(a)));
    int y = int(std::lround(cy - (r - 0.5) * std::sin(a)));
    // Searching the 3×3 block around the rounded pixel lets a stroke that is one pixel off the r -
    // 0.5 circle still count.
    return countColour(image, colour, x - 1, y - 1, x + 1, y + 1) > 0;
}

TEST_F(Strokes, TwoSecondSegmentShowsFortyFramesWithThePencilLeaningOneRadian) {
    Image page(600, 400);
    FrameRecorder rec;
    const int pageX = 10, pageY = 20;
    Point a = pt(100, 200), b = pt(300, 200);
    double t0 = now();
    // The canvas puts the page at (10, 20) on the screen, and the 2.0 seconds give 40 frames, one
    // every 50 ms.
    int32_t e = animateLine(Canvas{page.get(), pageX, pageY}, a, b, pen(0), 2.0, 160, kRed | kStrokeShowTool);
    EXPECT_EQ(e, 0);
    // ASSERT rather than EXPECT because the frames are indexed below.
    ASSERT_EQ(rec.frames.size(), 40u);
    // The animation must take its real time: 2 seconds within 60 ms.
    EXPECT_NEAR(now() - t0, 2.0, 0.06);

    for (int k : {1, 20, 40}) {
        const uint8_t* f = rec.frames[size_t(k - 1)].image.data();
        // The tip after frame k of 40, in integer arithmetic: frame 1 gives x = 105, frame 20
        // gives 200 (the middle of a..b) and frame 40 gives 300.
        int tip = 100 + 200 * k / 40;
        // The stroke is drawn up to one pixel behind the tip, in screen coordinates shifted by the
        // page's position.
        EXPECT_TRUE(hasColour(f, pageX + tip - 1, pageY + 200, 0)) << "frame " << k;
        // Only frames before the last must show the stroke undrawn three pixels ahead of the tip.
        if (k < 40) {
            EXPECT_FALSE(hasColour(f, pageX + tip + 3, pageY + 200, 0)) << "frame " << k;
        }
    }
    // Every pencil pixel (away from the point itself) lies within the pencil's width of the
    // axis at one radian counter-clockwise from the stroke's direction (up and to the right).
    const uint8_t* f = rec.frames[19].image.data();
    // Frame index 19 is frame 20, whose tip is at page x 200, or screen (210, 220).
    double tx = pageX + 200, ty = pageY + 200;
    int pencilPixels = 0;
    // Scans the whole 640×480 screen that each recorded frame image covers.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Pixels within 5 of the tip are skipped because the stroke and the pencil meet there.
            if (!hasColour(f, x, y, kRed) || std::hypot(x - tx, y - ty) < 5) continue;
            ++pencilPixels;
            // atan2 is given the upward and rightward offsets from the tip, so 1.0 means one
            // radian counter-clockwise from a rightward stroke; the ±0.4 allows for the pencil's
            // width.
            EXPECT_NEAR(std::atan2(-(y - ty), x - tx), 1.0, 0.4) << x << "," << y;
        }
    // Without this bound, a frame with no pencil at all would pass the loop.
    EXPECT_GT(pencilPixels, 100);
    // The last frame is followed by the stroke without the pencil.
    displayPresent();
    // No kRed pixel may remain after the last frame, so the tool is gone from what is shown.
    EXPECT_EQ(countColour(screen(), kRed, 0, 0, 639, 479), 0);
}

TEST_F(Strokes, PageKeepsItsContentPlusExactlyTheStroke) {
    struct Case {
        const char* name;
        Point a, b;
        Line pen;
        uint32_t flags;
        bool start;  // a start segment, which also marks b
    };
    // The dashed case has width 3 and style 0xF0F0 cast to int16_t, and the dot has a == b; only
    // the start segment gives b its own colour, width and shape.
    const Case cases[] = {
        {"flat", pt(50, 60), pt(500, 90), pen(0x000080), kRed | kStrokeShowTool, false},
        {"steep, wide, dashed", pt(300, 20), pt(260, 380), pen(0x800000, 3, int16_t(0xF0F0)),
         kRed | kStrokePencilAndRuler, false},
        {"a single dot", pt(200, 200), pt(200, 200), pen(0), kRed | kStrokeShowTool, false},
        {"measured start segment", pt(100, 100), pt(400, 250, 0x008080, 8, 0), pen(0),
         kRed | kStrokeMeasured, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty event script, so no input cuts any case short.
        start("");
        Image page(600, 400);
        drawBackground(page.get());
        // expected is a copy of the page with its background, which then gets the same stroke
        // drawn at once; the animated page must match it pixel for pixel.
        Image expected(page.get());
        drawSegment(expected.get(), c.a, c.b, c.pen);
        // A start segment also marks its end point, so the expectation gets that mark too.
        if (c.start) drawPointMark(expected.get(), c.b);
        int32_t e = c.start ? startLine(Canvas{page.get(), 30, 40}, c.a, c.b, c.pen, 2.0, 160, c.flags)
                            : animateLine(Canvas{page.get(), 30, 40}, c.a, c.b, c.pen, 2.0, 160, c.flags);
        EXPECT_EQ(e, 0);
        EXPECT_TRUE(expected.sameAs(page.get()));
        // The screen must end up showing the finished page at the canvas offset (30, 40).
        EXPECT_TRUE(screenShows(screen(), page.get(), 30, 40));
        // Every backing area saved while the tool moved must be released by the time the call
        // returns.
        EXPECT_EQ(liveBackupCount(), 0);
    }
}

TEST_F(Strokes, StartSegmentHoldsItsLastFrameForTheStepPause) {
    Image page(600, 400);
    FrameRecorder rec;
    double t0 = now();
    EXPECT_EQ(startLine(Canvas{page.get(), 0, 0}, pt(100, 100), pt(300, 100), pen(0), 2.0, 160,
                        kRed | kStrokeMeasured),
              0);
    EXPECT_EQ(rec.frames.size(), 40u);
    // 40 frames take 2 seconds; the rest of the roughly 4 seconds is the step pause held after
    // them.
    EXPECT_NEAR(now() - t0, 4.0, 0.1);
    // The last frame, with its pencil and ruler, was the one on the screen during the pause.
    EXPECT_GT(countColour(rec.frames.back().image.data(), kRed, 0, 0, 639, 479), 0);
}

TEST_F(Strokes, AnEventCompletesTheStrokeAndComesBack) {
    struct Case {
        const char* name;
        const char* events;
        int32_t word;
        int kind;  // 0 segment, 1 start segment, 2 arc
    };
    // Event times are milliseconds; 3000 falls after the 40 frames (2 seconds) and inside a start
    // segment's pause.
    const Case cases[] = {
        {"key in a segment", "1000 key a", 0x40000061, 0},
        {"click in a segment", "700 down 100 200\n800 up", int32_t(0x810C8064), 0},
        {"Up arrow in a start segment", "500 key Up", 0x400048FF, 1},
        {"key in the pause of a start segment", "3000 key Enter", 0x4000000D, 1},
        {"key in an arc", "1200 key Esc", 0x4000001B, 2},
    };
    Point a = pt(100, 300), b = pt(500, 50);
    // Fields as in the C layout: centre (300, 200), radius 120, an arc from 0.5 to 5.0 radians,
    // colour 0x000080, width 2.
    Circle k{300, 200, 120, 0.5, 5.0, 0x000080, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.events);
        Image page(600, 400);
        drawBackground(page.get());
        Image expected(page.get());
        FrameRecorder rec;
        int32_t e = 0;
        if (c.kind == 2) {
            drawCircleStroke(expected.get(), k);
            // For arcs, the flags word carries the compass colour 0xB0B0B0 together with
            // kStrokeShowTool.
            e = animateArc(Canvas{page.get(), 5, 6}, k, 2.0, 160, 0xB0B0B0 | kStrokeShowTool);
        } else {
            drawSegment(expected.get(), a, b, pen(0));
            if (c.kind == 1) drawPointMark(expected.get(), b);
            e = c.kind == 1 ? startLine(Canvas{page.get(), 5, 6}, a, b, pen(0), 2.0, 160,
                                        kRed | kStrokeMeasured)
                            : animateLine(Canvas{page.get(), 5, 6}, a, b, pen(0), 2.0, 160,
                                          kRed | kStrokePencilAndRuler);
        }
        // An interrupted stroke returns the event's word instead of 0, yet the page must still
        // hold the whole stroke.
        EXPECT_EQ(e, c.word);
        // The frames stop when the event comes, so there are no more than the 40 of a stroke that
        // runs to its end.
        EXPECT_LE(rec.frames.size(), 40u);
        EXPECT_TRUE(expected.sameAs(page.get()));
        EXPECT_TRUE(screenShows(screen(), page.get(), 5, 6));
        EXPECT_EQ(liveBackupCount(), 0);
    }
}

TEST_F(Strokes, UndefinedInputsDrawNothing) {
    Image page(200, 200);
    Image before(page.get());
    FrameRecorder rec;
    Point u = undefinedPoint();
    // The value of count before the calls, which must survive them unchanged.
    int32_t count = 1;
    // For undefined input, partial strokes return kUndefinedCode and leave count as it was.
    EXPECT_EQ(partialLine(page.get(), u, pt(5, 5), pen(0), count, 10, 160, kStrokeShowTool), kUndefinedCode);
    EXPECT_EQ(partialArc(page.get(), undefinedCircle(), count, 10, 160, kStrokeShowTool), kUndefinedCode);
    EXPECT_EQ(count, 1);
    // Whole strokes return 0 for an undefined point or circle and record no frame.
    EXPECT_EQ(animateLine(Canvas{page.get(), 0, 0}, pt(5, 5), u, pen(0), 2.0, 160, kStrokeShowTool), 0);
    EXPECT_EQ(animateArc(Canvas{page.get(), 0, 0}, undefinedCircle(), 2.0, 160, kStrokeShowTool), 0);
    EXPECT_TRUE(before.sameAs(page.get()));
    EXPECT_TRUE(rec.frames.empty());
}

TEST_F(Strokes, PartialStrokesPastTheEndDrawNothing) {
    Image page(200, 200);
    Image before(page.get());
    // A count of 11 is one past the 10 frames, so both partial calls return -1 without drawing and
    // without changing count.
    int32_t count = 11;
    EXPECT_EQ(partialLine(page.get(), pt(5, 5), pt(100, 100), pen(0), count, 10, 160, kStrokeShowTool), -1);
    // Start and end angles are both 0, which the whole-circle test below treats as a full circle.
    Circle k{100, 100, 50, 0, 0, 0, 1};
    EXPECT_EQ(partialArc(page.get(), k, count, 10, 160, kStrokeShowTool), -1);
    EXPECT_EQ(count, 11);
    EXPECT_TRUE(before.sameAs(page.get()));
}

TEST_F(Strokes, AStrokeOfNoFramesIsDrawnAtOnce) {
    Image page(300, 300);
    Image expected(page.get());
    drawSegment(expected.get(), pt(10, 10), pt(200, 150), pen(0));
    FrameRecorder rec;
    // 0.024 seconds is under half of one 50 ms frame, and the call must draw the stroke without
    // recording any frame.
    EXPECT_EQ(animateLine(Canvas{page.get(), 0, 0}, pt(10, 10), pt(200, 150), pen(0), 0.024, 160,
                          kRed | kStrokeShowTool),
              0);
    EXPECT_TRUE(rec.frames.empty());
    EXPECT_TRUE(expected.sameAs(page.get()));
}

TEST_F(Strokes, ArcFrom350To10DegreesSweepsThroughZero) {
    Circle k{200, 200, 100, 350 * kDeg, 10 * kDeg, 0x000080, 1};
    Image page(400, 400);
    int32_t count = 10;  // a quarter of the 20-degree sweep: up to 355 degrees
    // partialArc draws step count of 40 and then rewrites count.
    ASSERT_EQ(partialArc(page.get(), k, count, 40, 160, 0), 0);
    // The new count is round(count / (3 * sweep)) + 1: with a sweep of 20 degrees (0.349), 10 /
    // 1.047 = 9.55 rounds to 10, giving 11.
    EXPECT_EQ(count, 11);
    // 352 degrees lies in the drawn 350..355 part, while 5 and 180 degrees do not.
    EXPECT_TRUE(arcPixelNear(page.get(), 200, 200, 100, 352 * kDeg, 0x000080));
    EXPECT_FALSE(arcPixelNear(page.get(), 200, 200, 100, 5 * kDeg, 0x000080));
    EXPECT_FALSE(arcPixelNear(page.get(), 200, 200, 100, 180 * kDeg, 0x000080));
    // At the last count the sweep has passed through zero, so 5 degrees is drawn while the far
    // side of the circle stays empty.
    count = 40;
    ASSERT_EQ(partialArc(page.get(), k, count, 40, 160, 0), 0);
    EXPECT_TRUE(arcPixelNear(page.get(), 200, 200, 100, 5 * kDeg, 0x000080));
    EXPECT_FALSE(arcPixelNear(page.get(), 200, 200, 100, 180 * kDeg, 0x000080));
}

TEST_F(Strokes, ShortArcFinishesInAFewFrames) {
    // 10 degrees: count becomes round(count / (3 * 0.1745)) on each frame, then grows by one.
    Circle k{200, 200, 100, 0, 10 * kDeg, 0x000080, 1};
    Image page(400, 400);
    // Each row gives count before and after one frame: 3 / 0.5236 = 5.73 rounds to 6, plus one is
    // 7; 7 gives 13.37, which rounds to 13, plus one is 14.
    const int32_t expected[][2] = {{1, 3}, {3, 7}, {7, 14}, {14, 28}};
    for (const auto& row : expected) {
        int32_t count = row[0];
        EXPECT_EQ(partialArc(page.get(), k, count, 40, 160, 0), 0);
        EXPECT_EQ(count, row[1]) << "from " << row[0];
    }
    int32_t count = 28;  // round(28 / 0.5236) = 53 > 40, handed back all the same
    // Past the total of 40 the call returns -1, and count holds the rescaled value without the
    // added one.
    EXPECT_EQ(partialArc(page.get(), k, count, 40, 160, 0), -1);
    EXPECT_EQ(count, 53);
    // Counts far out of range on a hair-thin arc stay within the counter.
    Circle thin{200, 200, 100, 1.0, 1.0 + 1e-12, 0x000080, 1};
    // 5 / (3e-12) is far beyond int32, and the count is clamped to INT32_MAX.
    count = 5;
    EXPECT_EQ(partialArc(page.get(), thin, count, 40, 160, 0), -1);
    EXPECT_EQ(count, INT32_MAX);
    // A large negative count rescales below the int32 range; the result is INT32_MIN + 1 and the
    // call returns 0.
    count = -2000000000;
    EXPECT_EQ(partialArc(page.get(), thin, count, 40, 160, 0), 0);
    EXPECT_EQ(count, INT32_MIN + 1);

    FrameRecorder rec;
    // Starting from 1, the counts run 1, 3, 7, 14, and 28 then passes 40, so the whole animation
    // takes 4 frames.
    EXPECT_EQ(animateArc(Canvas{page.get(), 0, 0}, k, 2.0, 160, 0xB0B0B0 | kStrokeShowTool), 0);
    EXPECT_EQ(rec.frames.size(), 4u);
}

TEST_F(Strokes, WholeCircleIsSweptFromAngleZeroAndEndsWhole) {
    Circle k{200, 200, 100, 0, 0, 0x000080, 1};
    Image page(400, 400);
    int32_t count = 10;  // a quarter turn
    ASSERT_EQ(partialArc(page.get(), k, count, 40, 160, 0), 0);
    // 45 degrees lies in the first quarter swept counter-clockwise from angle 0; 135 and 300
    // degrees are not yet drawn.
    EXPECT_TRUE(arcPixelNear(page.get(), 200, 200, 100, 45 * kDeg, 0x000080));
    EXPECT_FALSE(arcPixelNear(page.get(), 200, 200, 100, 135 * kDeg, 0x000080));
    EXPECT_FALSE(arcPixelNear(page.get(), 200, 200, 100, 300 * kDeg, 0x000080));

    Image fresh(400, 400);
    Image expected(fresh.get());
    drawCircleStroke(expected.get(), k);
    EXPECT_EQ(animateArc(Canvas{fresh.get(), 0, 0}, k, 2.0, 160, 0xB0B0B0 | kStrokeShowTool), 0);
    EXPECT_TRUE(expected.sameAs(fresh.get()));
    // Every 30 degrees around the circle is drawn, so the finished stroke closes the circle.
    for (int a = 0; a < 360; a += 30) EXPECT_TRUE(arcPixelNear(fresh.get(), 200, 200, 100, a * kDeg, 0x000080));
}

TEST_F(Strokes, CompassStandsOnTheCentreOnlyWhenAsked) {
    Circle k{200, 200, 100, 0, kPi / 2, 0x000080, 1};
    for (uint32_t flags : {0u, kStrokeShowTool}) {
        Image page(400, 400);
        int32_t count = 20;
        // The tool colour 0xFF0000 rides in the flags word together with the optional
        // kStrokeShowTool bit.
        ASSERT_EQ(partialArc(page.get(), k, count, 40, 160, 0xFF0000 | flags), 0);
        // The 7×7 box around the centre (200, 200) is where the compass needle must stand.
        int needle = countColour(page.get(), kRed, 197, 197, 203, 203);
        if (flags) {
            EXPECT_GT(needle, 0);
        } else {
            // Without kStrokeShowTool, no red pixel appears anywhere on the page.
            EXPECT_EQ(countColour(page.get(), kRed, 0, 0, 399, 399), 0);
        }
    }
}

TEST_F(Strokes, ClosingTheWindowEndsTheAnimationWithTheStrokeDrawn) {
    // The window closes 300 ms into an animation that would otherwise last 100 seconds.
    start("300 close");
    Image page(400, 400);
    Image expected(page.get());
    drawSegment(expected.get(), pt(10, 10), pt(300, 300), pen(0));
    double t0 = now();
    EXPECT_EQ(animateLine(Canvas{page.get(), 0, 0}, pt(10, 10), pt(300, 300), pen(0), 100.0, 160,
                          kRed | kStrokeShowTool),
              0);
    // Closing cuts the animation short, and the call still returns 0 rather than an event word.
    EXPECT_LT(now() - t0, 1.0);
    // The page still gets the complete stroke.
    EXPECT_TRUE(expected.sameAs(page.get()));
}

}  // namespace
