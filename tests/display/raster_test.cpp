// raster_test.cpp - the raster operations on small image buffers, pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "drawing/raster.h"
#include "pictures.h"

using Rows = std::vector<std::string>;

constexpr uint32_t kInk = 0x102030;
constexpr double kPi = 3.141592653589793;

// ---- Image buffers ------------------------------------------------------------------------

TEST(ImageBuffer, HeaderAndMaskFill) {
    for (int b : {1, 2, 4}) {
        TestImage img(7, 3, b);
        ASSERT_NE(img.image, nullptr);
        EXPECT_EQ(img.image[0] | (img.image[1] << 8), (7 << 3) | b);
        EXPECT_EQ(img.image[2] | (img.image[3] << 8), 3);
        EXPECT_EQ(imageWidth(img), 7);
        EXPECT_EQ(imageHeight(img), 3);
        EXPECT_EQ(imageBytesPerPixel(img), b);
        uint32_t mask = b == 1 ? 0 : b == 2 ? 0xF81F : 0xFF00FF;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) ASSERT_EQ(readPixel(img, x, y), mask);
        TargetInfo info = targetInfo(img);
        EXPECT_EQ(info.width, 7);
        EXPECT_EQ(info.height, 3);
        EXPECT_EQ(info.bytesPerPixel, b);
        EXPECT_EQ(targetMaskColour(img), b == 1 ? 0u : 0xFF00FFu);
    }
}

TEST(ImageBuffer, RefusedSizesGiveNoImage) {
    struct Case { int w, h, b; bool ok; };
    const Case cases[] = {
        {8191, 1, 2, true},   {8192, 1, 2, false}, {0, 5, 2, false},     {5, 0, 2, false},
        {-3, 5, 2, false},    {5, 65536, 1, false}, {5, 5, 3, false},    {5, 5, 0, false},
        {8191, 4000, 4, false},  // 131 MB: more than any page needs
        {4096, 4096, 4, false},  // 64 MB and a header: just over the limit
        {2048, 2048, 4, true},
    };
    for (const Case& c : cases) {
        uint8_t* img = createImage(c.w, c.h, c.b);
        EXPECT_EQ(img != nullptr, c.ok) << c.w << " x " << c.h << " x " << c.b;
        destroyImage(img);
        EXPECT_EQ(img, nullptr);
    }
}

TEST(Colours, To565AndFontSizes) {
    EXPECT_EQ(to565(0xFF00FF), 0xF81F);
    EXPECT_EQ(to565(0x010101), 0);
    EXPECT_EQ(to565(0xFFFFFF), 0xFFFF);
    EXPECT_EQ(to565(0xF800F8), 0xF81F);
    EXPECT_EQ(to565(0x00FC00), 0x07E0);
    EXPECT_EQ(to565(0xAB123456), to565(0x123456));  // bits 24-31 play no part

    struct Case { int32_t request, size; };
    const Case sizes[] = {{0, 16},  {-1, 16}, {0xFFFF, 16}, {0x3FFFF, 16}, {-100, 16}, {1, 12},
                          {13, 12}, {14, 16}, {19, 16},     {20, 24},      {27, 24},   {28, 32},
                          {36, 40}, {43, 40}, {44, 40},     {49, 40},      {50, 64},   {1000, 64}};
    for (const Case& c : sizes) EXPECT_EQ(pickFontSize(c.request), c.size) << c.request;
}

TEST(Colours, PixelIndexRoundsHalfUpAndSaturates) {
    EXPECT_EQ(pixelIndex(0.49), 0);
    EXPECT_EQ(pixelIndex(0.5), 1);
    EXPECT_EQ(pixelIndex(-0.5), 0);
    EXPECT_EQ(pixelIndex(-0.51), -1);
    EXPECT_GT(pixelIndex(1e300), 1 << 29);
    EXPECT_LT(pixelIndex(-1e300), -(1 << 29));
    EXPECT_GT(pixelIndex(std::numeric_limits<double>::quiet_NaN()), 1 << 29);
}

// ---- Lines and boxes ----------------------------------------------------------------------

TEST(Line, SegmentsStylesAndBoxes) {
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        LineKind kind;
        uint16_t style;
        Rows expected;
    };
    const Case cases[] = {
        {"flat", 1, 1, 6, 1, LineKind::Segment, 0xFFFF, {"........", ".######.", "........"}},
        {"right to left", 6, 1, 1, 1, LineKind::Segment, 0xFFFF, {"........", ".######.", "........"}},
        {"steep", 2, 0, 3, 2, LineKind::Segment, 0xFFFF, {"..#.....", "...#....", "...#...."}},
        {"45 degrees", 0, 0, 2, 2, LineKind::Segment, 0xFFFF, {"#.......", ".#......", "..#....."}},
        {"point", 3.4, 1.4, 3.4, 1.4, LineKind::Segment, 0xFFFF, {"........", "...#....", "........"}},
        {"dashes", 0, 1, 7, 1, LineKind::Segment, 0xCCCC, {"........", "##..##..", "........"}},
        {"dashes from the far end", 7, 1, 0, 1, LineKind::Segment, 0xCCCC, {"........", "..##..##", "........"}},
        {"style of no bits", 0, 1, 7, 1, LineKind::Segment, 0, {"........", "........", "........"}},
        {"box", 1, 0, 5, 2, LineKind::Box, 0xFFFF, {".#####..", ".#...#..", ".#####.."}},
        {"box, corners swapped", 5, 2, 1, 0, LineKind::Box, 0xFFFF, {".#####..", ".#...#..", ".#####.."}},
        // One bit on, one off, carried round from (1, 0): along the top, down, back, up.
        {"dotted box", 1, 0, 5, 2, LineKind::Box, 0xAAAA, {".#.#.#..", "........", ".#.#.#.."}},
        {"flat box", 1, 1, 4, 1, LineKind::Box, 0xFFFF, {"........", ".####...", "........"}},
        {"filled box", 6, 2, 2, 1, LineKind::FilledBox, 0x0000, {"........", "..#####.", "..#####."}},
        {"rounding", 0.5, 0.49, 2.49, 0.49, LineKind::Segment, 0xFFFF, {".##.....", "........", "........"}},
    };
    for (const Case& c : cases) {
        TestImage img(8, 3);
        drawLine(img, c.x1, c.y1, c.x2, c.y2, kInk, c.kind, c.style);
        EXPECT_EQ(picture(img, kInk), c.expected) << c.what;
    }
}

TEST(Line, ClipsAtEveryEdgeKeepingTheStylePhase) {
    // A segment from far outside: the pattern counts its steps from the real start point.
    TestImage img(10, 3);
    drawLine(img, -3, 1, 20, 1, kInk, LineKind::Segment, 0x8888);  // every fourth step from x = -3
    EXPECT_EQ(picture(img, kInk), (Rows{"..........", ".#...#...#", ".........."}));

    TestImage diag(10, 10);
    drawLine(diag, -100, -100, 100, 100, kInk);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(readPixel(diag, i, i), to565(kInk)) << i;
    EXPECT_EQ(countPixels(diag, kInk), 10);

    struct Case { double x1, y1, x2, y2; int pixels; };
    const Case edges[] = {
        {-5, 4, 4, 4, 5},   // left edge
        {5, 4, 30, 4, 5},   // right edge
        {4, -9, 4, 2, 3},   // top edge
        {4, 7, 4, 90, 3},   // bottom edge
        {-5, -5, -1, -1, 0},  // wholly outside
        {10, 0, 20, 9, 0},  // just beyond the right edge
    };
    for (const Case& c : edges) {
        TestImage e(10, 10);
        drawLine(e, c.x1, c.y1, c.x2, c.y2, kInk);
        EXPECT_EQ(countPixels(e, kInk), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    TestImage box(6, 4);
    drawLine(box, -10, -10, 3, 2, kInk, LineKind::Box);
    EXPECT_EQ(picture(box, kInk), (Rows{"...#..", "...#..", "####..", "......"}));
    drawLine(box, -1e9, -1e9, 1e9, 1e9, kInk, LineKind::FilledBox);
    EXPECT_EQ(countPixels(box, kInk), 24);
}

TEST(Line, HugeAndInvalidCoordinatesAreSafe) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    TestImage img(20, 10);
    drawLine(img, nan, 1, 5, 5, kInk);
    drawLine(img, 1, 1, inf, 5, kInk);
    drawLine(img, -1e300, 2, 1e300, 2, kInk);  // beyond the usable range: nothing
    drawLine(img, 0, 0, 1e308, 1e308, kInk, LineKind::Box);
    EXPECT_EQ(countPixels(img, kInk), 0);
    // Coordinates of a billion still draw their visible piece exactly.
    drawLine(img, -1e9, 3, 1e9, 3, kInk);
    EXPECT_EQ(picture(img, kInk)[3], "####################");
    drawLine(img, 5, -1e9, 5, 1e9, kInk, LineKind::Segment, 0xFFFF);
    EXPECT_EQ(countPixels(img, kInk), 29);
    drawLine(img, -1e9, -1e9, 1e9, 1e9, kInk, LineKind::Box, 0x5555);  // wholly outside
    EXPECT_EQ(countPixels(img, kInk), 29);
}

// ---- Circles ------------------------------------------------------------------------------

TEST(Circle, SmallCircleAndDisc) {
    TestImage img(9, 9);
    drawCircle(img, 4, 4, 3, kInk);
    const Rows circle = {
        ".........",
        "...###...",
        "..#...#..",
        ".#.....#.",
        ".#.....#.",
        ".#.....#.",
        "..#...#..",
        "...###...",
        ".........",
    };
    EXPECT_EQ(picture(img, kInk), circle);
    // The disc covers the outline and everything inside it.
    TestImage disc(9, 9);
    drawCircle(disc, 4, 4, 3, kInk, 0, kFullTurn, true);
    const Rows filled = {
        ".........",
        "...###...",
        "..#####..",
        ".#######.",
        ".#######.",
        ".#######.",
        "..#####..",
        "...###...",
        ".........",
    };
    EXPECT_EQ(picture(disc, kInk), filled);
    TestImage dot(3, 3);
    drawCircle(dot, 1, 1, 0, kInk);
    EXPECT_EQ(picture(dot, kInk), (Rows{"...", ".#.", "..."}));
    drawCircle(dot, 1, 1, -2, kInk, 0, kFullTurn, true);
    EXPECT_EQ(countPixels(dot, kInk), 1);
}

// Property check over many radii and centres: the outline is closed (a flood fill from the
// centre never reaches the corners), symmetric for integer centres, and every pixel lies within
// a pixel of the true circle.
TEST(Circle, OutlinesAreClosedSymmetricAndClose) {
    for (double r = 1.5; r <= 13; r += 0.25) {
        for (double f : {0.0, 0.25, 0.5, 0.7}) {
            double cx = 15 + f, cy = 15 - f / 2;
            TestImage img(31, 31);
            drawCircle(img, cx, cy, r, kInk);
            for (int y = 0; y < 31; ++y)
                for (int x = 0; x < 31; ++x)
                    if (readPixel(img, x, y) == to565(kInk)) {
                        double d = std::hypot(x - cx, y - cy);
                        ASSERT_LT(std::fabs(d - r), 1.0) << r << " " << f << " at " << x << "," << y;
                    }
            if (f == 0) {
                Rows p = picture(img, kInk);
                for (int y = 0; y < 31; ++y)
                    for (int x = 0; x < 31; ++x) {
                        ASSERT_EQ(p[y][x], p[y][30 - x]) << r;
                        ASSERT_EQ(p[y][x], p[30 - y][x]) << r;
                        ASSERT_EQ(p[y][x], p[x][y]) << r;
                    }
            }
            floodFill(img, cx, cy, kInk);
            ASSERT_NE(readPixel(img, 0, 0), to565(kInk)) << "leak at r=" << r << " f=" << f;
            ASSERT_NE(readPixel(img, 30, 30), to565(kInk)) << "leak at r=" << r << " f=" << f;
        }
    }
}

TEST(Circle, ArcsRunCounterClockwiseOnScreenAndThroughZero) {
    struct Case {
        const char* what;
        double start, end;
        bool left, right, up, down;  // which half-planes (beyond 1 pixel from the centre) hold ink
    };
    const Case cases[] = {
        {"upper right quarter", 0, kPi / 2, false, true, true, false},
        {"upper half", 0, kPi, true, true, true, false},
        {"through zero: right half", 3 * kPi / 2, kPi / 2, false, true, true, true},
        {"lower half by end below start", kPi, 0, true, true, false, true},
        {"negative start", -kPi / 2, 0, false, true, false, true},
        {"whole by 2 pi", 0, 2 * kPi, true, true, true, true},
        {"whole beyond 2 pi", 1, 1 + 7, true, true, true, true},
    };
    for (const Case& c : cases) {
        TestImage img(21, 21);
        drawCircle(img, 10, 10, 8, kInk, c.start, c.end);
        bool left = false, right = false, up = false, down = false;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x)
                if (readPixel(img, x, y) == to565(kInk)) {
                    left |= x < 9;
                    right |= x > 11;
                    up |= y < 9;
                    down |= y > 11;
                }
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(right, c.right) << c.what;
        EXPECT_EQ(up, c.up) << c.what;
        EXPECT_EQ(down, c.down) << c.what;
    }
    // A quarter arc holds the pixels of the whole circle in that quarter.
    TestImage whole(21, 21), quarter(21, 21);
    drawCircle(whole, 10, 10, 8, kInk);
    drawCircle(quarter, 10, 10, 8, kInk, 0, kPi / 2);
    for (int y = 0; y <= 10; ++y)
        for (int x = 10; x < 21; ++x) EXPECT_EQ(readPixel(quarter, x, y), readPixel(whole, x, y)) << x << "," << y;
    // A filled sector from 0 to pi/2 covers the upper-right quarter of the disc only.
    TestImage sector(21, 21);
    drawCircle(sector, 10, 10, 8, kInk, 0, kPi / 2, true);
    EXPECT_EQ(readPixel(sector, 14, 6), to565(kInk));
    EXPECT_NE(readPixel(sector, 6, 6), to565(kInk));
    EXPECT_NE(readPixel(sector, 14, 14), to565(kInk));
}

TEST(Circle, HugeCirclesAreClippedAndInvalidOnesIgnored) {
    // A radius of a million whose rim crosses the image: a nearly straight run across it.
    TestImage img(40, 30);
    drawCircle(img, 20, 1e6 + 10, 1e6, kInk);
    EXPECT_EQ(picture(img, kInk)[10], std::string(40, '#'));
    EXPECT_EQ(countPixels(img, kInk), 40);
    // The disc of that circle covers everything below the rim.
    drawCircle(img, 20, 1e6 + 10, 1e6, kInk, 0, kFullTurn, true);
    EXPECT_EQ(countPixels(img, kInk), 40 * 20);
    // Centred far away with a radius that misses the image; NaN and infinity.
    TestImage none(40, 30);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    drawCircle(none, 1e9, 1e9, 1e6, kInk, 0, kFullTurn, true);
    drawCircle(none, 20, 15, nan, kInk);
    drawCircle(none, nan, 15, 5, kInk);
    drawCircle(none, 20, 15, 5, kInk, nan, 1);
    drawCircle(none, 20, 15, std::numeric_limits<double>::infinity(), kInk, 0, kFullTurn, true);
    drawCircle(none, 20, 15, 1e300, kInk, 0, kFullTurn, true);
    EXPECT_EQ(countPixels(none, kInk), 0);
    // Enclosing the whole image: an empty ring, a full disc.
    drawCircle(none, 20, 15, 1e9, kInk);
    EXPECT_EQ(countPixels(none, kInk), 0);
    drawCircle(none, 20, 15, 1e9, kInk, 0, kFullTurn, true);
    EXPECT_EQ(countPixels(none, kInk), 40 * 30);
}

// ---- Pixels and flood fill ----------------------------------------------------------------

TEST(Pixel, OnlyInsideTheTarget) {
    TestImage img(4, 3);
    drawPixel(img, 0, 0, kInk);
    drawPixel(img, 3.4, 2.4, kInk);
    drawPixel(img, -1, 1, kInk);
    drawPixel(img, 4, 1, kInk);
    drawPixel(img, 1, 3, kInk);
    drawPixel(img, std::numeric_limits<double>::quiet_NaN(), 1, kInk);
    EXPECT_EQ(picture(img, kInk), (Rows{"#...", "....", "...#"}));
    EXPECT_EQ(readPixel(img, -1, 0), 0u);
    EXPECT_EQ(readPixel(img, 4, 0), 0u);
}

TEST(FloodFill, StopsAtTheFillColourAndTheEdges) {
    TestImage img(10, 6);
    drawLine(img, 4, 0, 4, 5, kInk);               // a wall
    drawLine(img, 6, 2, 8, 2, kInk, LineKind::Box);
    drawPixel(img, 2, 2, 0x00FF00);                 // another colour does not stop the fill
    floodFill(img, 1, 1, kInk);
    EXPECT_EQ(picture(img, kInk), (Rows{
                                      "#####.....",
                                      "#####.....",
                                      "#####.###.",
                                      "#####.....",
                                      "#####.....",
                                      "#####.....",
                                  }));
    // Filling the right side from a diagonal gap: a 4-connected fill does not pass a corner.
    TestImage diag(6, 6);
    drawLine(diag, 0, 5, 5, 0, kInk);
    floodFill(diag, 0, 0, kInk);
    EXPECT_EQ(countPixels(diag, kInk), 21);
    EXPECT_NE(readPixel(diag, 5, 5), to565(kInk));
    // A seed on the fill colour or outside changes nothing.
    TestImage none(5, 5);
    drawPixel(none, 2, 2, kInk);
    floodFill(none, 2, 2, kInk);
    floodFill(none, -1, 2, kInk);
    floodFill(none, 2, 5, kInk);
    EXPECT_EQ(countPixels(none, kInk), 1);
}

TEST(FloodFill, WorksAtEveryDepthAndOnMazes) {
    for (int b : {1, 2, 4}) {
        TestImage img(21, 21, b);
        // A comb: walls from alternate edges make the fill snake through the whole image.
        for (int x = 2; x < 21; x += 4) drawLine(img, x, 0, x, 18, kInk);
        for (int x = 4; x < 21; x += 4) drawLine(img, x, 2, x, 20, kInk);
        int walls = countPixels(img, kInk);
        floodFill(img, 0, 20, kInk);
        EXPECT_EQ(countPixels(img, kInk), 21 * 21) << b << " bytes per pixel, walls " << walls;
    }
}

// ---- Region copy and blits ----------------------------------------------------------------

TEST(Blit, CopyTransparentAndAlpha) {
    const uint32_t back = 0x204060, front = 0xA0C0E0;
    for (int b : {2, 4}) {
        TestImage sprite(3, 2, b);  // mask except a top row of `front`
        drawLine(sprite, 0, 0, 2, 0, front);

        TestImage copy(5, 4, b), clear(5, 4, b), alpha(5, 4, b);
        for (uint8_t* t : {copy.image, clear.image, alpha.image}) drawLine(t, 0, 0, 4, 3, back, LineKind::FilledBox);
        blit(copy, 1, 1, sprite, BlitMode::Copy);
        blit(clear, 1, 1, sprite, BlitMode::Transparent);
        blit(alpha, 1, 1, sprite, BlitMode::Alpha, 128);
        uint32_t mask = pixelValue(kMaskColour, b), bg = pixelValue(back, b), fg = pixelValue(front, b);
        EXPECT_EQ(readPixel(copy, 1, 1), fg);
        EXPECT_EQ(readPixel(copy, 1, 2), mask) << "copy mode carries mask pixels";
        EXPECT_EQ(readPixel(clear, 1, 1), fg);
        EXPECT_EQ(readPixel(clear, 1, 2), bg);
        EXPECT_EQ(readPixel(alpha, 1, 2), bg);
        EXPECT_EQ(readPixel(alpha, 0, 0), bg);
        // Half-way blend per channel (0x20 and 0xA0 give 0x60, and so on).
        EXPECT_EQ(readPixel(alpha, 2, 1), pixelValue(0x6080A0, b));
    }
    // Opacity 0 leaves the target, 255 is the transparent blit.
    TestImage sprite(2, 2), target(2, 2), full(2, 2);
    drawLine(sprite, 0, 0, 0, 1, kInk);
    blit(target, 0, 0, sprite, BlitMode::Alpha, 0);
    EXPECT_EQ(countPixels(target, kInk), 0);
    blit(full, 0, 0, sprite, BlitMode::Alpha, 255);
    EXPECT_EQ(picture(full, kInk), (Rows{"#.", "#."}));
}

TEST(Blit, OneBytePixelsAndMismatchedFormats) {
    TestImage sprite(2, 1, 1), target(2, 1, 1);
    drawPixel(sprite, 0, 0, 7);  // index 7; index 0 is the mask
    blit(target, 0, 0, sprite, BlitMode::Alpha, 127);
    EXPECT_EQ(readPixel(target, 0, 0), 0u);
    blit(target, 0, 0, sprite, BlitMode::Alpha, 128);
    EXPECT_EQ(readPixel(target, 0, 0), 7u);
    drawPixel(target, 1, 0, 9);
    blit(target, 0, 0, sprite, BlitMode::Transparent);
    EXPECT_EQ(readPixel(target, 1, 0), 9u);

    TestImage deep(2, 1, 4);
    drawLine(deep, 0, 0, 1, 0, kInk);
    blit(target, 0, 0, deep, BlitMode::Copy);  // a 4-byte image on a 1-byte target: refused
    EXPECT_EQ(readPixel(target, 0, 0), 7u);
    blit(target, 0, 0, nullptr, BlitMode::Copy);
}

TEST(Blit, ClipsAtEveryEdge) {
    TestImage sprite(3, 3);
    drawLine(sprite, 0, 0, 2, 2, kInk, LineKind::FilledBox);
    struct Case { double x, y; int pixels; };
    const Case cases[] = {{-2, 1, 3}, {4, 1, 6}, {2, -2, 3}, {2, 3, 6}, {-2, -2, 1}, {5, 4, 1},
                          {-3, 0, 0}, {6, 0, 0}, {0, 5, 0},  {1e12, 0, 0}, {-1e12, -1e12, 0}};
    for (const Case& c : cases) {
        TestImage img(6, 5);
        blit(img, c.x, c.y, sprite, BlitMode::Copy);
        EXPECT_EQ(countPixels(img, kInk), c.pixels) << c.x << "," << c.y;
        TestImage clear(6, 5);
        blit(clear, c.x, c.y, sprite, BlitMode::Alpha, 200);
        EXPECT_EQ(countPixels(clear, kMaskColour), 30 - c.pixels) << c.x << "," << c.y;
    }
}

TEST(CopyRegion, CopiesTheVisiblePartAndRestoresIt) {
    TestImage page(6, 5);
    drawLine(page, 0, 0, 5, 4, kInk, LineKind::FilledBox);
    drawPixel(page, 0, 0, 0x00FF00);
    // Corners in either order, partly outside: outside pixels hold the mask colour.
    uint8_t* part = copyRegion(page, 1, 1, -1, -2);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(imageWidth(part), 3);
    EXPECT_EQ(imageHeight(part), 4);
    EXPECT_EQ(readPixel(part, 1, 2), to565(0x00FF00));
    EXPECT_EQ(readPixel(part, 2, 3), to565(kInk));
    EXPECT_EQ(readPixel(part, 0, 3), 0xF81Fu);
    EXPECT_EQ(readPixel(part, 2, 1), 0xF81Fu);
    // Cleared and blitted back at the region's corner, the page is as before.
    drawLine(page, 0, 0, 5, 4, 0, LineKind::FilledBox);
    blit(page, -1, -2, part, BlitMode::Copy);
    EXPECT_EQ(readPixel(page, 0, 0), to565(0x00FF00));
    EXPECT_EQ(readPixel(page, 1, 1), to565(kInk));
    EXPECT_EQ(readPixel(page, 2, 1), 0u);
    destroyImage(part);

    // Into an existing image: only when it is large enough and of the same format.
    TestImage into(4, 4), small(2, 2), deep(4, 4, 4);
    EXPECT_TRUE(copyRegionInto(page, 0, 0, 1, 7, into));  // 2 x 8 fits in 16 pixels
    EXPECT_EQ(imageWidth(into), 2);
    EXPECT_EQ(imageHeight(into), 8);
    EXPECT_EQ(readPixel(into, 0, 0), to565(0x00FF00));
    EXPECT_EQ(readPixel(into, 0, 7), 0xF81Fu);
    EXPECT_FALSE(copyRegionInto(page, 0, 0, 2, 2, small));
    EXPECT_EQ(imageWidth(small), 2);
    EXPECT_FALSE(copyRegionInto(page, 0, 0, 1, 1, deep));
    // Regions too wide for an image header, or absurd, are refused.
    EXPECT_EQ(copyRegion(page, 0, 0, 9000, 1), nullptr);
    EXPECT_EQ(copyRegion(page, 0, 0, std::numeric_limits<double>::quiet_NaN(), 1), nullptr);
}

TEST(Depths, SameShapesAtOneTwoAndFourBytes) {
    Rows reference;
    for (int b : {1, 2, 4}) {
        TestImage img(12, 10, b);
        drawLine(img, 1, 1, 10, 7, kInk);
        drawCircle(img, 6, 5, 3.5, kInk);
        drawLine(img, 0, 9, 11, 9, kInk, LineKind::Segment, 0xF0F0);
        Rows p = picture(img, kInk);
        if (reference.empty())
            reference = p;
        else
            EXPECT_EQ(p, reference) << b << " bytes per pixel";
        EXPECT_GT(countPixels(img, kInk), 20);
    }
}
