// screen_test.cpp - the screen as a target: nothing without a window, the framebuffer once the
// headless screen is open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing/raster.h"
#include "base/settings.h"
#include "platform/display.h"
#include "plexida.h"

TEST(Screen, NothingWithoutAWindowThenTheFramebuffer) {
    // With no display open, target queries on a null target report zeros and drawing on it must
    // simply return; once the headless screen is open, a null target means the screen itself.
    displayShutdown();
    TargetInfo none = targetInfo(nullptr);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.bytesPerPixel, 0);
    // These calls have nothing to draw on, so the only check is that each returns without touching
    // memory.
    drawLine(nullptr, 0, 0, 10, 10, 0x102030);
    drawCircle(nullptr, 5, 5, 3, 0x102030, 0, kFullTurn, true);
    floodFill(nullptr, 1, 1, 0x102030);
    drawPixel(nullptr, 1, 1, 0x102030);
    EXPECT_EQ(copyRegion(nullptr, 0, 0, 5, 5), nullptr);
    EXPECT_EQ(readPixel(nullptr, 0, 0), 0u);

    BackendOptions options;
    options.headless = true;
    std::string error;
    // Headless mode needs no real window; on failure `error` holds the reason, which is printed
    // with the assertion.
    ASSERT_TRUE(displayConfigure(options, error)) << error;
    ASSERT_TRUE(displayOpen(240, 100));
    TargetInfo info = targetInfo(nullptr);
    EXPECT_EQ(info.width, 240);
    EXPECT_EQ(info.height, 100);
    EXPECT_EQ(info.bytesPerPixel, 2);
    EXPECT_EQ(targetMaskColour(nullptr), 0xFF00FFu);

    // Paints the whole screen white first, so untouched pixels read 0xFFFF, the 5-6-5 form of
    // white; the check at column 10 relies on this.
    drawLine(nullptr, 0, 0, 239, 99, 0xFFFFFF, LineKind::FilledBox);
    drawLine(nullptr, 2, 3, 9, 3, 0x102030);
    const uint8_t* screen = displayScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(readPixel(screen, 2, 3), to565(0x102030));
    // The segment ends at x 9 and column 10 stays white, so both endpoints are drawn and nothing
    // past them.
    EXPECT_EQ(readPixel(nullptr, 9, 3), to565(0x102030));
    EXPECT_EQ(readPixel(nullptr, 10, 3), 0xFFFFu);

    // Saving what a menu covers and putting it back.
    uint8_t* saved = copyRegion(nullptr, 0, 0, 19, 9);
    ASSERT_NE(saved, nullptr);
    // Blackens the saved area and then blits the copy back: (5,3) lies on the drawn segment and
    // (5,4) was white, so both must return.
    drawLine(nullptr, 0, 0, 19, 9, 0, LineKind::FilledBox);
    blit(nullptr, 0, 0, saved, BlitMode::Copy);
    EXPECT_EQ(readPixel(nullptr, 5, 3), to565(0x102030));
    EXPECT_EQ(readPixel(nullptr, 5, 4), 0xFFFFu);
    destroyImage(saved);

    // The logo blits onto the 16-bit screen as it is.
    PLX_INIT();
    blit(nullptr, 12, 20, settings.logoImage, BlitMode::Copy);
    // The expected value is the logo's first pixel, read little-endian from bytes 4 and 5, just
    // after the image's 4-byte header.
    EXPECT_EQ(readPixel(nullptr, 12, 20), uint32_t(settings.logoImage[4] | settings.logoImage[5] << 8));
    displayShutdown();
}

// Lines, boxes and images drawn straight on the screen mark only their own part of it: every
// pixel that changed lies inside the rectangle and the row's columns handed to the recorder,
// and a small drawing does not mark the whole screen.
struct MarkedChange {
    ScreenRect rect;
    // Holds one span per screen row when the recorder was given rows, and stays empty when it was
    // given null.
    std::vector<ScreenRowSpan> rows;  // empty: not known
    int frames = 0;
};
// The recorder's lambdas capture nothing, so they report through this global.
MarkedChange marked;

const DisplayRecorder kMarkRecorder = {
    [](const uint16_t*, int, int height, const ScreenRect& changed, const ScreenRowSpan* rows, double) {
        marked.rect = changed;
        marked.rows = rows ? std::vector<ScreenRowSpan>(rows, rows + height) : std::vector<ScreenRowSpan>{};
        ++marked.frames;
    },
    [](double, std::string&) { return true; }};

TEST(Screen, DrawingOnTheScreenMarksWhereItDrew) {
    BackendOptions options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(displayConfigure(options, error)) << error;
    ASSERT_TRUE(displayOpen(64, 48));
    displaySetRecorder(&kMarkRecorder);
    displaySleep(20);
    // A solid green 5x4 image, so blitting it is certain to change pixels.
    uint8_t* image = createImage(5, 4, 2);
    ASSERT_NE(image, nullptr);
    drawLine(image, 0, 0, 4, 3, 0x00FF00, LineKind::FilledBox);
    struct Case {
        const char* what;
        std::function<void()> draw;
    };
    // The coordinates include fractions and points off the 64x48 screen; the image at (61.2, 45.7)
    // runs past its right and bottom edges.
    const Case cases[] = {
        {"a steep segment", [] { drawLine(nullptr, 10.4, 5.6, 13.6, 30.4, 0xFF0000); }},
        {"a flat segment", [] { drawLine(nullptr, 60.5, 20.5, 3.5, 22.4, 0x0000FF); }},
        {"a dashed segment", [] { drawLine(nullptr, 1, 40, 30, 47, 0x00FFFF, LineKind::Segment, 0xF0F0); }},
        {"a segment partly off the screen", [] { drawLine(nullptr, -20, -5, 8, 9, 0x808080); }},
        {"a box", [] { drawLine(nullptr, 40, 30, 33, 44, 0xFFFF00, LineKind::Box); }},
        {"a filled box", [] { drawLine(nullptr, 20, 2, 25, 6, 0xFF00FF, LineKind::FilledBox); }},
        {"an image", [&] { blit(nullptr, 61.2, 45.7, image, BlitMode::Copy); }},
    };
    for (const Case& c : cases) {
        // The snapshot is 4 header bytes plus 64*48 pixels of 2 bytes, 6148 bytes in all, so
        // readPixel can read it as an image.
        std::vector<uint8_t> before(displayScreen(), displayScreen() + 4 + 64 * 48 * 2);
        int frames = marked.frames;
        c.draw();
        displaySleep(20);
        ASSERT_EQ(marked.frames, frames + 1) << c.what;
        ASSERT_EQ(marked.rows.size(), 48u) << c.what;
        // The marked area must stay under 1536 pixels, half of the screen's 3072.
        EXPECT_LT(marked.rect.width * marked.rect.height, 64 * 48 / 2) << c.what;
        int changedPixels = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                if (readPixel(before.data(), x, y) == readPixel(nullptr, x, y)) continue;
                ++changedPixels;
                EXPECT_TRUE(x >= marked.rect.x && x < marked.rect.x + marked.rect.width && y >= marked.rect.y &&
                            y < marked.rect.y + marked.rect.height)
                    << c.what << " at " << x << "," << y;
                // Each row's span is half-open: left is included and right is not.
                EXPECT_TRUE(x >= marked.rows[size_t(y)].left && x < marked.rows[size_t(y)].right)
                    << c.what << " at " << x << "," << y;
            }
        // Without at least one changed pixel, the containment checks above would pass without
        // testing anything.
        EXPECT_GT(changedPixels, 0) << c.what;
    }
    destroyImage(image);
    // Clears the recorder before shutting down, so later tests do not write into `marked`.
    displaySetRecorder(nullptr);
    displayShutdown();
}
