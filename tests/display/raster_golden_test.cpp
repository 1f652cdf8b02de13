// raster_golden_test.cpp - the alpha / transparent blit and the flood fill checked against plain
// per-pixel reference versions kept here, on varied images at every depth, so that faster code
// in raster.cpp is held to exactly the same pixels.
//
// The blit reference is the straightforward loop: clip, then for each pixel in order skip the
// mask, blend each channel as (s * a + d * (255 - a) + 127) / 255, write. The flood fill
// reference is a breadth-first walk over 4-neighbours whose value differs from the fill value.
// The solid one-pixel segment and the one-pixel circle are checked against the plain rules:
// one pixel per step along the major axis, the minor coordinate rounded at each step; the
// circle row by row from the half-widths at each row's edges and centre.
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

// The solid segment: every step m of the major axis between the ends' pixels, the minor
// coordinate b1 + (m - a1) * slope rounded by the pixel rule, drawn where it lands on the image.
void referenceSegment(uint8_t* target, double x1, double y1, double x2, double y2, uint32_t colour) {
    int b = imageBytesPerPixel(target), w = imageWidth(target), h = imageHeight(target);
    bool xMajor = std::fabs(x2 - x1) >= std::fabs(y2 - y1);
    double a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1, a2 = xMajor ? x2 : y2, b2 = xMajor ? y2 : x2;
    double slope = a2 != a1 ? (b2 - b1) / (a2 - a1) : 0.0;
    double m1 = std::floor(a1 + 0.5), m2 = std::floor(a2 + 0.5);
    double lo = std::max(std::min(m1, m2), 0.0), hi = std::min(std::max(m1, m2), double((xMajor ? w : h) - 1));
    for (double m = lo; m <= hi; m += 1) {
        double n = std::floor(b1 + (m - a1) * slope + 0.5);
        int x = int(xMajor ? m : n), y = int(xMajor ? n : m);
        if (n >= 0 && n < (xMajor ? h : w))
            storePixel(imageRow(target, y) + size_t(x) * size_t(b), pixelValue(colour, b), b);
    }
}

// The one-pixel circle, whole (not filled): row j spans the band j - 0.5 .. j + 0.5; the curve's
// half-width there runs from hNear (the edge nearer the centre's row, or the radius) to hFar.
// Across the pole one run; else on the right the columns with centres in [cx + hFar, cx + hNear),
// or the one pixel the curve crosses at the row's centre when there is none; the left mirrored.
double refHalfWidth(double r, double t) {
    t = std::fabs(t);
    return t >= r ? 0 : std::sqrt((r - t) * (r + t));
}

void referenceCircle(uint8_t* target, double cx, double cy, double r, uint32_t colour) {
    int b = imageBytesPerPixel(target), w = imageWidth(target), h = imageHeight(target);
    auto run = [&](double from, double to, int y) {
        for (double x = std::max(from, 0.0); x <= std::min(to, w - 1.0); x += 1)
            storePixel(imageRow(target, y) + size_t(x) * size_t(b), pixelValue(colour, b), b);
    };
    for (int j = 0; j < h; ++j) {
        double above = (j - 0.5) - cy, below = (j + 0.5) - cy;
        bool holdsCentre = above <= 0 && below >= 0;
        double nearT = holdsCentre ? 0 : std::min(std::fabs(above), std::fabs(below));
        if (nearT >= r) continue;
        double hNear = holdsCentre ? r : refHalfWidth(r, nearT);
        double hFar = std::min(refHalfWidth(r, above), refHalfWidth(r, below));
        if (hFar == 0) {
            double left = std::floor(cx - hNear) + 1, right = std::ceil(cx + hNear) - 1;
            if (left > right) left = right = std::floor(cx + 0.5);
            run(left, right, j);
            continue;
        }
        double rightIn = std::ceil(cx + hFar), rightOut = std::ceil(cx + hNear) - 1;
        double leftIn = std::floor(cx - hFar), leftOut = std::floor(cx - hNear) + 1;
        double mid = refHalfWidth(r, j - cy);
        if (rightIn > rightOut) rightIn = rightOut = std::ceil(cx + mid - 0.5);
        if (leftIn < leftOut) leftIn = leftOut = std::floor(cx - mid + 0.5);
        run(leftOut, leftIn, j);
        run(rightIn, rightOut, j);
    }
}

constexpr uint32_t kGoldenInk = 0x3060C0;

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

// ---- Segments and circles -----------------------------------------------------------------

TEST(SegmentGolden, SolidSegmentsMatchTheStepRuleEverywhere) {
    // Segments inside, across every edge, wholly outside, nearly flat and steep, from far away,
    // in both directions, at every depth.
    std::mt19937 rng{7};
    std::uniform_real_distribution<double> near(-30, 90), far(-1e7, 1e7), tiny(-0.6, 0.6);
    for (int b : {1, 2, 4}) {
        TestImage base(61, 37, b);
        for (int k = 0; k < 3000; ++k) {
            double x1 = near(rng), y1 = near(rng), x2 = near(rng), y2 = near(rng);
            if (k % 7 == 1) x2 = x1 + tiny(rng);                 // steep
            if (k % 7 == 2) y2 = y1 + tiny(rng);                 // flat
            if (k % 7 == 3) x1 = far(rng), y1 = far(rng);        // from far away
            if (k % 7 == 4) y2 = y1 + (x2 - x1) * (k % 2 ? 1 : -1);  // 45 degrees
            if (k % 7 == 5) {  // on pixel edges and centres, along and across the image's edges
                const double edges[] = {-0.5, 0, 36, 36.5, 37, 60, 60.5, 61};
                x1 = std::round(x1) + (k % 2) * 0.5, x2 = std::round(x2) - (k % 2) * 0.5;
                y1 = edges[k % 8], y2 = (k % 3) ? y1 : edges[(k / 8) % 8];
                if (k % 4 == 1) std::swap(x1, y1), std::swap(x2, y2);
            }
            Twin got(base), want(base);
            drawLine(got, x1, y1, x2, y2, kGoldenInk);
            referenceSegment(want, x1, y1, x2, y2, kGoldenInk);
            ASSERT_EQ(firstDifference(got, want), "")
                << b << " bytes: " << x1 << ", " << y1 << " to " << x2 << ", " << y2;
        }
    }
}

TEST(SegmentGolden, PlusSignsAreTheirTwoSegments) {
    // Inside, across every edge, wholly outside; sizes negative, zero, tiny and huge; at every
    // depth.
    std::mt19937 rng{5};
    std::uniform_real_distribution<double> at(-12, 74), size(-9, 9);
    const double sizes[] = {0, 1e-12, -0.5, 0.5, 1, 2.5, 1e5, -3e9, 1e200};
    for (int b : {1, 2, 4}) {
        TestImage base(61, 37, b);
        for (int k = 0; k < 2000; ++k) {
            double x = at(rng), y = at(rng), h = k % 4 ? size(rng) : sizes[k / 4 % std::size(sizes)];
            if (k % 5 == 1) x = std::round(x) + 0.5, y = std::round(y) - 0.5;  // on pixel edges
            if (k % 5 == 2) x = std::round(x), y = std::round(y), h = std::round(h) / 2;
            Twin got(base), want(base);
            drawPlus(got, x, y, h, kGoldenInk);
            referenceSegment(want, x - h, y, x + h, y, kGoldenInk);
            referenceSegment(want, x, y - h, x, y + h, kGoldenInk);
            ASSERT_EQ(firstDifference(got, want), "") << b << " bytes: " << x << ", " << y << " size " << h;
        }
    }
}

TEST(CircleGolden, OutlinesMatchTheRowRuleEverywhere) {
    // Centres on and between pixels, inside and beyond every edge; radii from a fraction of a
    // pixel to far larger than the image.
    std::mt19937 rng{11};
    std::uniform_real_distribution<double> centre(-40, 100), share(0, 1);
    const double radii[] = {0.3, 0.5, 1, 1.5, 2.25, 7, 19.5, 40, 63.7, 200, 1e6};
    for (int b : {1, 2, 4}) {
        TestImage base(61, 37, b);
        for (int k = 0; k < 600; ++k) {
            double cx = centre(rng), cy = centre(rng);
            if (k % 3 == 0) cx = std::round(cx), cy = std::round(cy);
            if (k % 3 == 1) cx = std::round(cx) + 0.5, cy = std::round(cy) - 0.5;
            double r = radii[k % std::size(radii)] * (k % 2 ? 1 : 1 + share(rng) / 10);
            Twin got(base), want(base);
            drawCircle(got, cx, cy, r, kGoldenInk);
            referenceCircle(want, cx, cy, r, kGoldenInk);
            ASSERT_EQ(firstDifference(got, want), "") << b << " bytes: " << cx << ", " << cy << " radius " << r;
        }
        // Radii so small that the half-widths' products round to zero, centres on and beside
        // pixel edges (a centre on a row's edge is left out: the rule and the rows it walks
        // differ there on which of the two rows such a radius touches).
        for (double r : {1e-120, 1e-200, 5e-324})
            for (double cx : {10.0, 10.5, 10.5 - 1e-15})
                for (double cy : {7.0, 7.25, 7.5 + 1e-15}) {
                    Twin got(base), want(base);
                    drawCircle(got, cx, cy, r, kGoldenInk);
                    referenceCircle(want, cx, cy, r, kGoldenInk);
                    ASSERT_EQ(firstDifference(got, want), "") << b << " bytes: " << cx << ", " << cy << " radius " << r;
                }
    }
}
