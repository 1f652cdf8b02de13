// raster_golden_test.cpp - the alpha / transparent blit and the flood fill checked against plain
// per-pixel reference versions kept here, on varied images at every depth, so that faster code
// in raster.cpp is held to exactly the same pixels.
//
// The blit reference is the straightforward loop: clip, then for each pixel in order skip the
// mask, blend each channel as (s * a + d * (255 - a) + 127) / 255, write. The flood fill
// reference is a breadth-first walk over 4-neighbours whose value differs from the fill value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "drawing/raster.h"
#include "pictures.h"

namespace {

// ---- Reference versions -------------------------------------------------------------------

uint32_t loadPixel(const uint8_t* p, int b) {
    uint32_t v = 0;
    std::memcpy(&v, p, size_t(b));  // little-endian: the pixel is in the low bytes
    return v;
}

void storePixel(uint8_t* p, uint32_t v, int b) { std::memcpy(p, &v, size_t(b)); }

uint32_t refChannel(uint32_t s, uint32_t d, uint32_t a) { return (s * a + d * (255 - a) + 127) / 255; }

uint32_t refBlend(uint32_t s, uint32_t d, uint32_t a, int b) {
    if (b == 1) return a >= 128 ? s : d;
    if (b == 2)
        return (refChannel(s >> 11, d >> 11, a) << 11) | (refChannel((s >> 5) & 63, (d >> 5) & 63, a) << 5) |
               refChannel(s & 31, d & 31, a);
    return (refChannel((s >> 16) & 255, (d >> 16) & 255, a) << 16) |
           (refChannel((s >> 8) & 255, (d >> 8) & 255, a) << 8) | refChannel(s & 255, d & 255, a);
}

void referenceBlit(uint8_t* target, double x, double y, const uint8_t* image, BlitMode mode, int opacity) {
    if (std::fabs(x) > 1e250 || std::fabs(y) > 1e250 || !(x == x) || !(y == y)) return;
    int b = imageBytesPerPixel(target);
    if (imageBytesPerPixel(image) != b) return;
    if (mode == BlitMode::Alpha && opacity <= 0) return;
    if (mode == BlitMode::Alpha && opacity >= 255) mode = BlitMode::Transparent;
    int64_t left = pixelIndex(x), top = pixelIndex(y);
    int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + imageWidth(image), imageWidth(target));
    int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(top + imageHeight(image), imageHeight(target));
    uint32_t mask = pixelValue(b > 1 ? kMaskColour : 0, b);
    for (int64_t row = y0; row < y1; ++row) {
        for (int64_t col = x0; col < x1; ++col) {
            uint8_t* to = imageRow(target, int(row)) + size_t(col) * size_t(b);
            const uint8_t* from = imageRow(image, int(row - top)) + size_t(col - left) * size_t(b);
            uint32_t s = loadPixel(from, b);
            if (mode == BlitMode::Copy) {
                storePixel(to, s, b);
                continue;
            }
            if (s == mask) continue;
            if (mode == BlitMode::Alpha) s = refBlend(s, loadPixel(to, b), uint32_t(opacity), b);
            storePixel(to, s, b);
        }
    }
}

void referenceFill(uint8_t* target, double x, double y, uint32_t colour) {
    int w = imageWidth(target), h = imageHeight(target), b = imageBytesPerPixel(target);
    int sx = pixelIndex(x), sy = pixelIndex(y);
    if (sx < 0 || sy < 0 || sx >= w || sy >= h) return;
    uint32_t fill = pixelValue(colour, b);
    auto at = [&](int px, int py) { return imageRow(target, py) + size_t(px) * size_t(b); };
    if (loadPixel(at(sx, sy), b) == fill) return;
    std::deque<std::pair<int, int>> open{{sx, sy}};
    storePixel(at(sx, sy), fill, b);
    while (!open.empty()) {
        auto [px, py] = open.front();
        open.pop_front();
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            int nx = px + step[0], ny = py + step[1];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || loadPixel(at(nx, ny), b) == fill) continue;
            storePixel(at(nx, ny), fill, b);
            open.push_back({nx, ny});
        }
    }
}

// ---- Fixtures -----------------------------------------------------------------------------

// A deterministic image: each pixel the mask with probability maskShare, one of `palette` with
// probability paletteShare, else random bits (all bytes of the pixel, so 4-byte pixels carry
// random high bytes too).
struct ImageMaker {
    std::mt19937 rng{20240611};

    uint32_t randomBits(int b) {
        uint32_t v = uint32_t(rng());
        return b == 4 ? v : v & ((1u << (8 * b)) - 1);
    }

    void paint(uint8_t* image, double maskShare, double paletteShare, const std::vector<uint32_t>& palette) {
        int b = imageBytesPerPixel(image);
        std::uniform_real_distribution<double> share(0, 1);
        uint32_t mask = pixelValue(b > 1 ? kMaskColour : 0, b);
        for (int y = 0; y < imageHeight(image); ++y)
            for (int x = 0; x < imageWidth(image); ++x) {
                double u = share(rng);
                uint32_t v = u < maskShare                  ? mask
                             : u < maskShare + paletteShare ? palette[rng() % palette.size()]
                                                            : randomBits(b);
                storePixel(imageRow(image, y) + size_t(x) * size_t(b), v, b);
            }
    }
};

size_t totalBytes(const uint8_t* image) {
    return imageByteSize(imageWidth(image), imageHeight(image), imageBytesPerPixel(image));
}

// The first pixel where two images of the same size differ, as "(x, y): got vs want", or "".
std::string firstDifference(const uint8_t* got, const uint8_t* want) {
    if (std::memcmp(got, want, kImageHeaderBytes) != 0) return "headers differ";
    if (std::memcmp(got, want, totalBytes(want)) == 0) return "";
    int b = imageBytesPerPixel(want);
    for (int y = 0; y < imageHeight(want); ++y)
        for (int x = 0; x < imageWidth(want); ++x) {
            uint32_t g = loadPixel(imageRow(got, y) + size_t(x) * size_t(b), b);
            uint32_t w = loadPixel(imageRow(want, y) + size_t(x) * size_t(b), b);
            if (g != w)
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): got " + std::to_string(g) +
                       " want " + std::to_string(w);
        }
    return "";
}

// A second image holding the same bytes.
struct Twin : TestImage {
    explicit Twin(const uint8_t* of)
        : TestImage(imageWidth(of), imageHeight(of), imageBytesPerPixel(of)) {
        std::memcpy(image, of, totalBytes(of));
    }
};

}  // namespace

// ---- Blits --------------------------------------------------------------------------------

TEST(BlitGolden, MatchesTheReferenceOnRandomImagesEveryDepthOpacityAndPosition) {
    ImageMaker maker;
    const int opacities[] = {-7, 0, 1, 2, 63, 127, 128, 129, 200, 254, 255, 256, 1000};
    const BlitMode modes[] = {BlitMode::Copy, BlitMode::Transparent, BlitMode::Alpha};
    struct Size { int w, h; };
    const Size sprites[] = {{1, 1}, {3, 2}, {8, 3}, {15, 4}, {17, 5}, {33, 3}, {64, 2}, {101, 6}};
    struct Place { double x, y; };
    const Place places[] = {{0, 0},      {5, 2},     {-3, -2},    {-0.5, 1.49}, {2.5, -0.51},
                            {60, 9},     {79, 11},   {-95, 0},    {-200, -200}, {1e9, 0},
                            {0, -1e300}, {NAN, 0}};
    for (int b : {1, 2, 4}) {
        uint32_t mask = pixelValue(b > 1 ? kMaskColour : 0, b);
        // Values next to the mask in the 5-6-5 bit pattern and at the channel extremes.
        std::vector<uint32_t> palette = {mask ^ 1, mask ^ 0x20, mask ^ 0x800, 0, pixelValue(0xFFFFFF, b),
                                         mask | 0xFF000000u};
        if (b < 4) palette.back() = mask;
        TestImage target(83, 13, b);
        maker.paint(target, 0.1, 0.2, palette);
        for (Size size : sprites) {
            TestImage sprite(size.w, size.h, b);
            maker.paint(sprite, 0.3, 0.2, palette);
            for (BlitMode mode : modes)
                for (int opacity : opacities)
                    for (Place place : places) {
                        Twin got(target), want(target);
                        blit(got, place.x, place.y, sprite, mode, opacity);
                        referenceBlit(want, place.x, place.y, sprite, mode, opacity);
                        ASSERT_EQ(firstDifference(got, want), "")
                            << b << " bytes, sprite " << size.w << " x " << size.h << ", mode " << int(mode)
                            << ", opacity " << opacity << ", at " << place.x << ", " << place.y;
                    }
        }
    }
}

TEST(BlitGolden, EveryChannelPairAtEveryOpacity) {
    // 2 bytes: a 64 x 64 sprite over a 64 x 64 target holds every pair of red values (x / 2
    // over y / 2), of green values (x over y) and of blue values (y / 2 over x / 2); none of the
    // sprite's pixels is the mask. 4 bytes: 256 x 256 pairs of each 8-bit channel likewise.
    for (int b : {2, 4}) {
        int n = b == 2 ? 64 : 256;
        TestImage sprite(n, n, b), target(n, n, b);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                uint32_t s = b == 2 ? ((x >> 1) << 11) | (x << 5) | (y >> 1) : (x << 16) | (y << 8) | (x ^ y);
                uint32_t d = b == 2 ? ((y >> 1) << 11) | (y << 5) | (x >> 1) : (y << 16) | (x << 8) | (255 - x);
                storePixel(imageRow(sprite, y) + size_t(x) * size_t(b), s, b);
                storePixel(imageRow(target, y) + size_t(x) * size_t(b), d, b);
            }
        for (int opacity = 1; opacity < 255; ++opacity) {
            Twin got(target), want(target);
            blit(got, 0, 0, sprite, BlitMode::Alpha, opacity);
            referenceBlit(want, 0, 0, sprite, BlitMode::Alpha, opacity);
            ASSERT_EQ(firstDifference(got, want), "") << b << " bytes, opacity " << opacity;
        }
    }
}

TEST(BlitGolden, OntoItselfAsTheOrderedLoopDoes) {
    // An image blitted onto itself reads pixels the same blit has already written when it moves
    // right or down; the result is that of the pixel-by-pixel, row-by-row order.
    ImageMaker maker;
    struct Place { double x, y; };
    const Place places[] = {{1, 0}, {3, 0}, {7, 0}, {8, 0}, {9, 0}, {17, 0}, {-1, 0}, {-9, 0}, {0, 1}, {2, -1}, {5, 2}};
    for (int b : {1, 2, 4}) {
        std::vector<uint32_t> palette = {pixelValue(b > 1 ? kMaskColour : 0, b)};
        TestImage image(70, 6, b);
        maker.paint(image, 0.2, 0, palette);
        for (BlitMode mode : {BlitMode::Transparent, BlitMode::Alpha})
            for (Place place : places) {
                Twin got(image), want(image);
                blit(got, place.x, place.y, got, mode, 150);
                referenceBlit(want, place.x, place.y, want, mode, 150);
                ASSERT_EQ(firstDifference(got, want), "")
                    << b << " bytes, mode " << int(mode) << ", at " << place.x << ", " << place.y;
            }
    }
}

// ---- Flood fill ---------------------------------------------------------------------------

TEST(FloodFillGolden, FillsExactlyTheReferenceAreaOnRandomWallsEveryDepth) {
    ImageMaker maker;
    const uint32_t colour = 0x3060C0;
    struct Size { int w, h; };
    const Size sizes[] = {{1, 1}, {1, 40}, {40, 1}, {9, 9}, {37, 23}, {130, 61}};
    const double walls[] = {0, 0.05, 0.3, 0.42, 0.5, 0.6};
    for (int b : {1, 2, 4}) {
        uint32_t fill = pixelValue(colour, b);
        // Near misses of the fill value never stop the fill; 4-byte pixels with a high byte
        // differ from the fill value too.
        std::vector<uint32_t> others = {fill ^ 1, pixelValue(kMaskColour, b)};
        if (b == 4) others.push_back(fill | 0x7F000000u);
        for (Size size : sizes)
            for (double share : walls) {
                TestImage image(size.w, size.h, b);
                maker.paint(image, 0, 0.3, others);
                for (int y = 0; y < size.h; ++y)  // walls of the fill value
                    for (int x = 0; x < size.w; ++x)
                        if (std::uniform_real_distribution<double>(0, 1)(maker.rng) < share)
                            storePixel(imageRow(image, y) + size_t(x) * size_t(b), fill, b);
                const double seeds[][2] = {{0, 0},
                                           {size.w - 1.0, size.h - 1.0},
                                           {size.w / 2.0, size.h / 2.0},
                                           {size.w * 0.3, size.h * 0.8},
                                           {-1, 0},
                                           {0, size.h + 0.0}};
                for (const auto& seed : seeds) {
                    Twin got(image), want(image);
                    floodFill(got, seed[0], seed[1], colour);
                    referenceFill(want, seed[0], seed[1], colour);
                    ASSERT_EQ(firstDifference(got, want), "")
                        << b << " bytes, " << size.w << " x " << size.h << ", walls " << share << ", seed "
                        << seed[0] << ", " << seed[1];
                }
            }
    }
}

TEST(FloodFillGolden, SnakesSpiralsAndRepeatedFills) {
    // Shapes that make a span fill turn back on itself: a comb whose teeth hang from alternate
    // edges, a square spiral, and rings of pockets; then fills of other colours over the result.
    const uint32_t ink = 0x102030;
    for (int b : {1, 2, 4}) {
        TestImage comb(61, 40, b), spiral(41, 41, b), pockets(50, 30, b);
        for (int x = 2; x < 61; x += 4) drawLine(comb, x, 0, x, 36, ink);
        for (int x = 4; x < 61; x += 4) drawLine(comb, x, 3, x, 39, ink);
        for (int k = 0; k < 10; ++k) {  // each turn of the spiral two pixels further in
            int lo = 2 * k, hi = 40 - 2 * k;
            drawLine(spiral, lo, lo, hi, lo, ink);
            drawLine(spiral, hi, lo, hi, hi, ink);
            drawLine(spiral, hi, hi, lo, hi, ink);
            drawLine(spiral, lo, hi, lo, lo + 2, ink);
        }
        for (int k = 0; k < 12; ++k) drawCircle(pockets, 5 + 4 * k, 8 + (k % 3) * 6, 2 + k % 4, ink, 0.3 * k, 0.3 * k + 5);
        struct Step { uint8_t* image; double x, y; uint32_t colour; };
        const Step steps[] = {{comb, 0, 39, 0x00FF00}, {comb, 30, 20, ink},     {comb, 0, 0, 0x00FF00},
                              {spiral, 20, 20, 0xFF0000}, {spiral, 1, 1, 0xFF0000}, {spiral, 20, 20, ink},
                              {pockets, 0, 0, 0x0000FF}, {pockets, 25, 15, ink},  {pockets, 9, 8, 0x0000FF}};
        for (const Step& step : steps) {
            Twin want(step.image);
            floodFill(step.image, step.x, step.y, step.colour);
            referenceFill(want, step.x, step.y, step.colour);
            ASSERT_EQ(firstDifference(step.image, want), "") << b << " bytes, seed " << step.x << ", " << step.y;
        }
    }
}
