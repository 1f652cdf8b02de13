// The region of screenfuls (base/pages.h) and the images made in it: buffers never overlap, a
// buffer said to be zeroed is, room given back is used again, and images beyond the region's
// room still come (from malloc) and go like the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/pages.h"
#include "drawing/raster.h"

namespace {

constexpr size_t kScreenful = 640 * 480 * 2 + 4;

bool allBytes(const uint8_t* p, size_t n, uint8_t value) {
    return std::all_of(p, p + n, [value](uint8_t b) { return b == value; });
}

TEST(BigBuffers, ApartZeroedWhenSaidAndReusedWhenGivenBack) {
    bool zeroedA = false, zeroedB = false;
    auto* a = static_cast<uint8_t*>(takePooledBuffer(kScreenful, &zeroedA));
    if (a == nullptr) GTEST_SKIP() << "no region of screenfuls in this build";
    auto* b = static_cast<uint8_t*>(takePooledBuffer(kScreenful, &zeroedB));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a + kScreenful <= b || b + kScreenful <= a);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 64, 0u);
    if (zeroedA) {
        EXPECT_TRUE(allBytes(a, kScreenful, 0));
    }
    if (zeroedB) {
        EXPECT_TRUE(allBytes(b, kScreenful, 0));
    }
    std::memset(a, 0xA5, kScreenful);
    std::memset(b, 0x5A, kScreenful);

    // a's room, written, comes back for the next buffer of its size and is not called zeroed.
    EXPECT_TRUE(givePooledBuffer(a));
    bool zeroedC = true;
    auto* c = static_cast<uint8_t*>(takePooledBuffer(kScreenful, &zeroedC));
    EXPECT_EQ(c, a);
    EXPECT_FALSE(zeroedC);
    EXPECT_TRUE(allBytes(b, kScreenful, 0x5A));
    EXPECT_TRUE(givePooledBuffer(b));
    EXPECT_TRUE(givePooledBuffer(c));
}

TEST(BigBuffers, RefusesWhatItCannotServeAndKnowsItsOwn) {
    EXPECT_EQ(takePooledBuffer(kPooledMinBytes - 1), nullptr);
    EXPECT_EQ(takePooledBuffer(kPoolBytes + 1), nullptr);
    void* elsewhere = std::malloc(kScreenful);
    EXPECT_FALSE(givePooledBuffer(elsewhere));
    EXPECT_FALSE(givePooledBuffer(nullptr));
    std::free(elsewhere);

    // Until the region is full: every buffer inside it, none overlapping another.
    std::vector<uint8_t*> taken;
    while (auto* p = static_cast<uint8_t*>(takePooledBuffer(kPooledMinBytes))) {
        std::memset(p, int(taken.size()), kPooledMinBytes);
        taken.push_back(p);
        ASSERT_LE(taken.size(), kPoolBytes / kPooledMinBytes);
    }
    if (taken.empty()) GTEST_SKIP() << "no region of screenfuls in this build";
    for (size_t i = 0; i < taken.size(); ++i) EXPECT_TRUE(allBytes(taken[i], kPooledMinBytes, uint8_t(i)));
    for (uint8_t* p : taken) EXPECT_TRUE(givePooledBuffer(p));
}

TEST(BigBuffers, ImagesBeyondTheRegionAreMadeAndFreedAlike) {
    // Five page-sized images are more than the region holds: some come from malloc.
    std::vector<uint8_t*> images;
    for (int i = 0; i < 5; ++i) {
        images.push_back(createImage(640, 460, 2));
        ASSERT_NE(images.back(), nullptr);
        drawPixel(images.back(), 10, 10, 0x00FF00);
    }
    for (uint8_t* image : images) {
        EXPECT_EQ(imageWidth(image), 640);
        EXPECT_EQ(imageHeight(image), 460);
        EXPECT_EQ(readPixel(image, 0, 0), kMaskPixel565);
        EXPECT_EQ(readPixel(image, 639, 459), kMaskPixel565);
        EXPECT_EQ(readPixel(image, 10, 10), to565(0x00FF00));
    }
    destroyImage(images[1]);
    destroyImage(images[3]);
    uint8_t* again = createImage(640, 460, 2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(readPixel(again, 320, 230), kMaskPixel565);  // filled afresh, whatever was there
    destroyImage(again);
    for (uint8_t*& image : images) destroyImage(image);
}

}  // namespace
