// screen_test.cpp - the screen as a target: nothing without a window, the framebuffer once the
// headless screen is open.
#include <gtest/gtest.h>

#include <string>

#include "drawing/raster.h"
#include "base/settings.h"
#include "platform/display.h"
#include "plexida.h"

TEST(Screen, NothingWithoutAWindowThenTheFramebuffer) {
    displayShutdown();
    TargetInfo none = targetInfo(nullptr);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.bytesPerPixel, 0);
    drawLine(nullptr, 0, 0, 10, 10, 0x102030);
    drawCircle(nullptr, 5, 5, 3, 0x102030, 0, kFullTurn, true);
    floodFill(nullptr, 1, 1, 0x102030);
    drawPixel(nullptr, 1, 1, 0x102030);
    EXPECT_EQ(copyRegion(nullptr, 0, 0, 5, 5), nullptr);
    EXPECT_EQ(readPixel(nullptr, 0, 0), 0u);

    BackendOptions options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(displayConfigure(options, error)) << error;
    ASSERT_TRUE(displayOpen(240, 100));
    TargetInfo info = targetInfo(nullptr);
    EXPECT_EQ(info.width, 240);
    EXPECT_EQ(info.height, 100);
    EXPECT_EQ(info.bytesPerPixel, 2);
    EXPECT_EQ(targetMaskColour(nullptr), 0xFF00FFu);

    drawLine(nullptr, 0, 0, 239, 99, 0xFFFFFF, LineKind::FilledBox);
    drawLine(nullptr, 2, 3, 9, 3, 0x102030);
    const uint8_t* screen = displayScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(readPixel(screen, 2, 3), to565(0x102030));
    EXPECT_EQ(readPixel(nullptr, 9, 3), to565(0x102030));
    EXPECT_EQ(readPixel(nullptr, 10, 3), 0xFFFFu);

    // Saving what a menu covers and putting it back.
    uint8_t* saved = copyRegion(nullptr, 0, 0, 19, 9);
    ASSERT_NE(saved, nullptr);
    drawLine(nullptr, 0, 0, 19, 9, 0, LineKind::FilledBox);
    blit(nullptr, 0, 0, saved, BlitMode::Copy);
    EXPECT_EQ(readPixel(nullptr, 5, 3), to565(0x102030));
    EXPECT_EQ(readPixel(nullptr, 5, 4), 0xFFFFu);
    destroyImage(saved);

    // The logo blits onto the 16-bit screen as it is.
    PLX_INIT();
    blit(nullptr, 12, 20, settings.logoImage, BlitMode::Copy);
    EXPECT_EQ(readPixel(nullptr, 12, 20), uint32_t(settings.logoImage[4] | settings.logoImage[5] << 8));
    displayShutdown();
}
