// raster.cpp - image buffers and the raster operations (segments, boxes, circles and arcs,
// pixels, flood fill, region copy, blits) for 1, 2 and 4 bytes per pixel.
//
// [SECTION] Image buffers      header fields, create / destroy
// [SECTION] Targets            the screen or an image; colours in a target's format
// [SECTION] Pixel access       templated on the pixel type so that inner loops stay tight
// [SECTION] Lines and boxes
// [SECTION] Circles, arcs and discs
// [SECTION] Vectors            16 bytes of pixels at a time, for the fill's scans and the blits
// [SECTION] Flood fill
// [SECTION] Region copy and blits
//
// Every operation first turns its target into a Surface (pixels, size, format), rejects
// non-finite or absurd coordinates, clips its loops to the surface, and marks the screen dirty
// when it drew on it. Pixels are read and written with memcpy, so no alignment is assumed.
#include "drawing/raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/pages.h"
#include "base/processor.h"
#include "platform/display.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PLX_AVX2_STEPS 1  // segments step with AVX2 where the processor has it
#endif

// ==[SECTION] Image buffers ====================================================================

namespace {

uint16_t load16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
void store16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

}  // namespace

int imageWidth(const uint8_t* image) { return load16(image) >> 3; }
int imageHeight(const uint8_t* image) { return load16(image + 2); }
int imageBytesPerPixel(const uint8_t* image) { return load16(image) & 7; }

void writeImageHeader(uint8_t* image, int width, int height, int bytesPerPixel) {
    store16(image, uint16_t((width << 3) | (bytesPerPixel & 7)));
    store16(image + 2, uint16_t(height));
}

size_t imageByteSize(int width, int height, int bytesPerPixel) {
    if (width < 1 || width > kMaxImageWidth || height < 1 || height > kMaxImageHeight) return 0;
    if (bytesPerPixel != 1 && bytesPerPixel != 2 && bytesPerPixel != 4) return 0;
    size_t bytes = size_t(width) * size_t(height) * size_t(bytesPerPixel) + kImageHeaderBytes;
    return bytes > kMaxImageBytes ? 0 : bytes;
}

void fillPixels(uint8_t* p, size_t n, uint32_t value, int bytesPerPixel) {
    if (n == 0) return;
    if (bytesPerPixel == 1) {
        std::memset(p, int(value & 0xFF), n);
        return;
    }
    // Write one pixel, then double the written stretch until the run is full.
    std::memcpy(p, &value, size_t(bytesPerPixel));  // little-endian: the low bytes are the pixel
    size_t done = size_t(bytesPerPixel), total = n * size_t(bytesPerPixel);
    while (done < total) {
        size_t chunk = std::min(done, total - done);
        std::memcpy(p + done, p, chunk);
        done += chunk;
    }
}

uint8_t* createImage(int width, int height, int bytesPerPixel) {
    return createFilledImage(width, height, bytesPerPixel, kMaskColour * (bytesPerPixel > 1));
}

uint8_t* createFilledImage(int width, int height, int bytesPerPixel, uint32_t colour) {
    size_t bytes = imageByteSize(width, height, bytesPerPixel);
    if (bytes == 0) return nullptr;
    // A screenful shares the screen's huge page where there is room (base/pages.h).
    auto* image = static_cast<uint8_t*>(takeBigBuffer(bytes));
    if (!image) return nullptr;
    writeImageHeader(image, width, height, bytesPerPixel);
    fillPixels(image + kImageHeaderBytes, size_t(width) * size_t(height), pixelValue(colour, bytesPerPixel),
               bytesPerPixel);
    return image;
}

void destroyImage(uint8_t*& image) {
    giveBigBuffer(image);
    image = nullptr;
}

// ==[SECTION] Targets ==========================================================================

TargetInfo targetInfo(const uint8_t* target) {
    TargetInfo info;
    if (target) {
        info.width = imageWidth(target);
        info.height = imageHeight(target);
        info.bytesPerPixel = imageBytesPerPixel(target);
        return info;
    }
    int bits = 0;
    displayInfo(info.width, info.height, bits);
    info.bytesPerPixel = (bits + 7) / 8;
    return info;
}

uint32_t targetMaskColour(const uint8_t* target) {
    return targetInfo(target).bytesPerPixel >= 2 ? kMaskColour : 0;
}

uint16_t to565(uint32_t colour) {
    uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

uint32_t pixelValue(uint32_t colour, int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1: return colour & 0xFF;
    case 2: return to565(colour);
    default: return colour & 0xFFFFFF;
    }
}

int pickFontSize(int32_t size) {
    if (size <= 0 || (uint32_t(size) & 0xFFFF) == 0xFFFF) return 16;
    if (size < 14) return 12;
    if (size < 44) return (size + 4) & 0xF8;
    if (size < 50) return 40;
    return 64;
}

namespace {

constexpr double kSaturation = 1073741824.0;  // 2^30: far outside every target
constexpr double kCoordinateLimit = 1e250;    // beyond this a coordinate is treated as absent

int saturate(double v) {
    if (!(v == v)) return int(kSaturation);
    return int(std::clamp(v, -kSaturation, kSaturation));
}

}  // namespace

// The rounding rule: pixel i covers [i - 0.5, i + 0.5).
int pixelIndex(double v) { return saturate(std::floor(v + 0.5)); }

namespace {

bool usable(double v) { return std::fabs(v) <= kCoordinateLimit; }  // false for NaN too

// What an operation draws on: the pixels of an image or of the screen's framebuffer.
struct Surface {
    uint8_t* image = nullptr;  // nullptr: nothing to draw on
    int width = 0, height = 0, bytesPerPixel = 0;
    bool screen = false;
};

Surface openSurface(const uint8_t* target) {
    Surface s;
    s.screen = target == nullptr;
    auto* image = const_cast<uint8_t*>(s.screen ? displayScreen() : target);
    if (!image) return s;
    s.width = imageWidth(image);
    s.height = imageHeight(image);
    s.bytesPerPixel = imageBytesPerPixel(image);
    if (s.width < 1 || s.height < 1) return s;
    if (s.bytesPerPixel != 1 && s.bytesPerPixel != 2 && s.bytesPerPixel != 4) return s;
    s.image = image;
    return s;
}

void closeSurface(const Surface& s) {
    if (s.screen && s.image) displayMarkDirty();
}

// As closeSurface, for an operation that drew only inside columns left..right and rows
// top..bottom (inclusive, either order): on the screen only that part is marked as changed.
void closeSurface(const Surface& s, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    if (!s.screen || !s.image) return;
    int64_t x0 = std::clamp<int64_t>(std::min(left, right), 0, s.width);
    int64_t x1 = std::clamp<int64_t>(std::max(left, right) + 1, 0, s.width);
    int64_t y0 = std::clamp<int64_t>(std::min(top, bottom), 0, s.height);
    int64_t y1 = std::clamp<int64_t>(std::max(top, bottom) + 1, 0, s.height);
    displayMarkChanged(ScreenRect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)});
}

// ==[SECTION] Pixel access =====================================================================

template <typename P>
struct Pixels {
    uint8_t* base;  // first pixel byte
    int width, height;

    explicit Pixels(const Surface& s)
        : base(s.image + kImageHeaderBytes), width(s.width), height(s.height) {}
    Pixels(uint8_t* image, int w, int h) : base(image + kImageHeaderBytes), width(w), height(h) {}
    uint8_t* at(int x, int y) const { return base + (size_t(y) * size_t(width) + size_t(x)) * sizeof(P); }
    P get(int x, int y) const {
        P v;
        std::memcpy(&v, at(x, y), sizeof(P));
        return v;
    }
    void set(int x, int y, P v) const { std::memcpy(at(x, y), &v, sizeof(P)); }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// `n` pixels (one or more) of `value` from `at` along a row. A circle's runs and a point's
// strokes are mostly a few pixels long: up to 8 pixels of 2 bytes are two stores that may
// overlap, without a loop (up to 16 in four stores, kUpTo16).
template <bool kUpTo16 = false, typename P>
[[gnu::always_inline]] inline void fillRun(uint8_t* at, int n, P value) {
    if constexpr (sizeof(P) == 2) {
        if (n <= 2) {
            std::memcpy(at, &value, 2);
            std::memcpy(at + 2 * (n - 1), &value, 2);
            return;
        }
        const uint32_t two = uint32_t(value) * 0x10001u;
        if (n <= 4) {
            std::memcpy(at, &two, 4);
            std::memcpy(at + 2 * (n - 2), &two, 4);
            return;
        }
        const uint64_t four = uint64_t(two) * 0x100000001u;
        if (n <= 8) {
            std::memcpy(at, &four, 8);
            std::memcpy(at + 2 * (n - 4), &four, 8);
            return;
        }
        if (kUpTo16 && n <= 16) {
            std::memcpy(at, &four, 8);
            std::memcpy(at + 8, &four, 8);
            std::memcpy(at + 2 * (n - 8), &four, 8);
            std::memcpy(at + 2 * (n - 4), &four, 8);
            return;
        }
    }
    for (int x = 0; x < n; ++x, at += sizeof(P)) std::memcpy(at, &value, sizeof(P));
}

// Calls f.template operator()<P>() with the pixel type of the surface.
template <typename F>
void withPixelType(const Surface& s, F&& f) {
    switch (s.bytesPerPixel) {
    case 1: f.template operator()<uint8_t>(); break;
    case 2: f.template operator()<uint16_t>(); break;
    case 4: f.template operator()<uint32_t>(); break;
    default: break;
    }
}

// A horizontal run of pixels from x0 to x1 (either order) in row y, clipped; the style pattern
// advances one bit per pixel from `phase` at x0. Coordinates are 64-bit so that runs far off the
// target cost nothing.
template <typename P>
void styledRun(const Pixels<P>& px, int64_t x0, int64_t x1, int64_t y, P value, uint16_t style,
               int64_t phase, bool vertical) {
    int64_t limitMajor = vertical ? px.height : px.width, limitMinor = vertical ? px.width : px.height;
    if (y < 0 || y >= limitMinor) return;
    int64_t dir = x1 >= x0 ? 1 : -1;
    int64_t lo = std::max<int64_t>(std::min(x0, x1), 0), hi = std::min<int64_t>(std::max(x0, x1), limitMajor - 1);
    if (lo > hi) return;
    int64_t first = dir > 0 ? lo : hi, count = hi - lo + 1;
    int k = int(((phase + (first - x0) * dir) % 16 + 16) % 16);
    for (int64_t i = 0; i < count; ++i, k = (k + 1) & 15) {
        if (!((style >> (15 - k)) & 1)) continue;
        int m = int(first + i * dir);
        if (vertical)
            px.set(int(y), m, value);
        else
            px.set(m, int(y), value);
    }
}

}  // namespace

// ==[SECTION] Lines and boxes ==================================================================

namespace {

// The solid one-pixel segment's steps m = first .. last (ascending: without a pattern the order
// plays no part): the minor coordinate b(m) = b1 + (m - a1) * slope + 0.5, truncated, wherever
// it lies in [0, minor size). Each operation of b rounds monotonically, so b is monotone in m
// and the steps that land on the target are one stretch: its ends are found by bisection with
// the same expression, and the loop over it needs no test. Four steps are computed at a time
// in vector lanes (the same IEEE operations as one at a time, so the same pixels).
typedef double D2 __attribute__((vector_size(16)));
typedef int32_t I2 __attribute__((vector_size(8)));

#if defined(PLX_AVX2_STEPS)
// The loop of solidSegment for `quads` times four steps from m = mStart, with four lanes of
// doubles (the same operations in the same order, so the same pixels; no fused multiply-add).
// The lanes' offsets are taken two at a time as one 64-bit number (they are not negative); a
// step across the rows (kAcross: the minor stride is one pixel) leaves the minor coordinate to
// the store's address instead of a multiplication.
template <typename P, bool kAcross>
[[gnu::target("avx2")]] void stepsAvx2(uint8_t* at, ptrdiff_t majorBytes, ptrdiff_t minorBytes, double mStart,
                                       int quads, double a1, double slope, double b1, P v) {
    __m256d m = _mm256_setr_pd(mStart, mStart + 1, mStart + 2, mStart + 3);
    const __m256d four = _mm256_set1_pd(4.0), va = _mm256_set1_pd(a1), vs = _mm256_set1_pd(slope);
    const __m256d vb = _mm256_set1_pd(b1), half = _mm256_set1_pd(0.5);
    const __m128i rowBytes = _mm_set1_epi32(int(minorBytes));  // below 32 KiB: a row or a pixel
    const ptrdiff_t twice = 2 * majorBytes, thrice = 3 * majorBytes;
    constexpr unsigned kScale = kAcross ? sizeof(P) : 1;
    for (int k = 0; k < quads; ++k) {
        __m256d b = _mm256_add_pd(_mm256_add_pd(vb, _mm256_mul_pd(_mm256_sub_pd(m, va), vs)), half);
        m = _mm256_add_pd(m, four);
        // b lies in [0, minor size): its truncation times the stride is below 64 MiB.
        __m128i offset = _mm256_cvttpd_epi32(b);
        if (!kAcross) offset = _mm_mullo_epi32(offset, rowBytes);
        const uint64_t low = uint64_t(_mm_cvtsi128_si64(offset)), high = uint64_t(_mm_extract_epi64(offset, 1));
        std::memcpy(at + size_t(uint32_t(low)) * kScale, &v, sizeof(P));
        std::memcpy(at + majorBytes + size_t(low >> 32) * kScale, &v, sizeof(P));
        std::memcpy(at + twice + size_t(uint32_t(high)) * kScale, &v, sizeof(P));
        std::memcpy(at + thrice + size_t(high >> 32) * kScale, &v, sizeof(P));
        at += 4 * majorBytes;
    }
}
#endif

template <typename P, bool xMajor>
[[gnu::noinline]] void solidSegment(const Pixels<P>& px, double a1, double b1, double slope, int first,
                                    int last, P value) {
    const double minor = xMajor ? px.height : px.width;
    auto bAt = [&](int i) { return b1 + (double(first + i) - a1) * slope + 0.5; };
    const int count = last - first + 1;
    if (slope == 0) {
        // Level with an axis: (m - a1) * 0 is a zero and b1 plus a zero is b1, so every step
        // has b = b1 + 0.5; one run along a row or a column.
        const double b = b1 + 0.5;
        if (!(b >= 0.0 && b < minor)) return;
        const int n = int(b);
        uint8_t* at = xMajor ? px.at(first, n) : px.at(n, first);
        const size_t stride = (xMajor ? 1 : size_t(px.width)) * sizeof(P);
        for (int k = 0; k < count; ++k, at += stride) std::memcpy(at, &value, sizeof(P));
        return;
    }
    // Steps 0 .. count - 1; b < 0 and b >= minor each hold on a prefix or a suffix of them, by
    // the direction b moves.
    const double bFirst = bAt(0), bLast = bAt(count - 1);
    const bool rising = bFirst <= bLast;
    auto firstWhere = [&](auto&& test) {  // the first step from which test holds (count: none)
        int lo = 0, hi = count;
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            if (test(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    int from = 0, to = count;  // the steps on the target: from .. to - 1
    auto onTarget = [&](double b) { return b >= 0.0 && b < minor; };
    if (onTarget(bFirst) && onTarget(bLast)) {
        // Both ends on the target: so is every step between.
    } else if (rising) {
        from = firstWhere([&](int i) { return bAt(i) >= 0.0; });
        to = firstWhere([&](int i) { return bAt(i) >= minor; });
    } else {
        from = firstWhere([&](int i) { return bAt(i) < minor; });
        to = firstWhere([&](int i) { return bAt(i) < 0.0; });
    }
    if (from >= to) return;
    const ptrdiff_t minorBytes = (xMajor ? ptrdiff_t(px.width) : 1) * ptrdiff_t(sizeof(P));
    const ptrdiff_t majorBytes = (xMajor ? 1 : ptrdiff_t(px.width)) * ptrdiff_t(sizeof(P));
    uint8_t* at = px.base + size_t(first) * (xMajor ? 1 : size_t(px.width)) * sizeof(P) + from * majorBytes;
    const P v = value;
    int i = from;
#if defined(PLX_AVX2_STEPS)
    static const bool avx2 = processorHasAvx2();
    if (avx2 && to - from >= 8) {
        int quads = (to - from) / 4;
        stepsAvx2<P, !xMajor>(at, majorBytes, minorBytes, double(first + from), quads, a1, slope, b1, v);
        i += 4 * quads;
        at += 4 * quads * majorBytes;
    }
#endif
    const D2 step = {4.0, 4.0};
    const D2 a2 = {a1, a1}, s2 = {slope, slope}, b2 = {b1, b1}, half = {0.5, 0.5};
    D2 mLow = {double(first + i), double(first + i + 1)};
    D2 mHigh = {double(first + i + 2), double(first + i + 3)};
    for (; i + 3 < to; i += 4) {
        I2 low = __builtin_convertvector(b2 + (mLow - a2) * s2 + half, I2);
        I2 high = __builtin_convertvector(b2 + (mHigh - a2) * s2 + half, I2);
        mLow += step;
        mHigh += step;
        uint8_t* p0 = at;
        uint8_t* p1 = p0 + majorBytes;
        uint8_t* p2 = p1 + majorBytes;
        uint8_t* p3 = p2 + majorBytes;
        at = p3 + majorBytes;
        std::memcpy(p0 + low[0] * minorBytes, &v, sizeof(P));
        std::memcpy(p1 + low[1] * minorBytes, &v, sizeof(P));
        std::memcpy(p2 + high[0] * minorBytes, &v, sizeof(P));
        std::memcpy(p3 + high[1] * minorBytes, &v, sizeof(P));
    }
    for (; i < to; ++i, at += majorBytes) std::memcpy(at + int(bAt(i)) * minorBytes, &v, sizeof(P));
}

// One-pixel segment: one pixel per step along the major axis (x when |dx| >= |dy|), the minor
// coordinate rounded at each step. The major range is clipped to the target first, so the loop
// never runs longer than the target is wide or tall.
template <typename P>
void segment(const Pixels<P>& px, double x1, double y1, double x2, double y2, P value, uint16_t style) {
    bool xMajor = std::fabs(x2 - x1) >= std::fabs(y2 - y1);
    double a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1, a2 = xMajor ? x2 : y2, b2 = xMajor ? y2 : x2;
    int majorSize = xMajor ? px.width : px.height, minorSize = xMajor ? px.height : px.width;
    double m1 = std::floor(a1 + 0.5), m2 = std::floor(a2 + 0.5);
    double slope = a2 != a1 ? (b2 - b1) / (a2 - a1) : 0.0;
    double lo = std::max(std::min(m1, m2), 0.0), hi = std::min(std::max(m1, m2), double(majorSize - 1));
    if (lo > hi) return;
    int dir = m2 >= m1 ? 1 : -1;
    int first = int(dir > 0 ? lo : hi), last = int(dir > 0 ? hi : lo);
    if (style == 0xFFFF) {
        if (xMajor)
            solidSegment<P, true>(px, a1, b1, slope, int(lo), int(hi), value);
        else
            solidSegment<P, false>(px, a1, b1, slope, int(lo), int(hi), value);
        return;
    }
    int k = int(std::fmod(std::fabs(first - m1), 16.0));
    for (int m = first;; m += dir, k = (k + 1) & 15) {
        if ((style >> (15 - k)) & 1) {
            // pixelIndex(b) tested against the target on the double itself: floor(b + 0.5) lies
            // in 0 .. minorSize - 1 exactly when b + 0.5 lies in [0, minorSize) (NaN in neither),
            // and there truncation is the floor.
            double b = b1 + (m - a1) * slope + 0.5;
            if (b >= 0.0 && b < minorSize) {
                int n = int(b);
                if (xMajor)
                    px.set(m, n, value);
                else
                    px.set(n, m, value);
            }
        }
        if (m == last) break;
    }
}

// The outline of the box with corners (X1, Y1) and (X2, Y2), the pattern running once round
// from the first corner; each corner pixel is drawn once.
template <typename P>
void boxOutline(const Pixels<P>& px, int64_t X1, int64_t Y1, int64_t X2, int64_t Y2, P value, uint16_t style) {
    if (X1 == X2 || Y1 == Y2) {  // Degenerate box: a single run.
        if (Y1 == Y2)
            styledRun(px, X1, X2, Y1, value, style, 0, false);
        else
            styledRun(px, Y1, Y2, X1, value, style, 0, true);
        return;
    }
    int64_t w = X2 > X1 ? X2 - X1 : X1 - X2, h = Y2 > Y1 ? Y2 - Y1 : Y1 - Y2;
    int64_t sx = X2 > X1 ? 1 : -1, sy = Y2 > Y1 ? 1 : -1;
    styledRun(px, X1, X2 - sx, Y1, value, style, 0, false);
    styledRun(px, Y1, Y2 - sy, X2, value, style, w, true);
    styledRun(px, X2, X1 + sx, Y2, value, style, w + h, false);
    styledRun(px, Y2, Y1 + sy, X1, value, style, 2 * w + h, true);
}

template <typename P>
void filledBox(const Surface& s, const Pixels<P>& px, int64_t X1, int64_t Y1, int64_t X2, int64_t Y2, P value) {
    int64_t x0 = std::max<int64_t>(std::min(X1, X2), 0), x1 = std::min<int64_t>(std::max(X1, X2), px.width - 1);
    int64_t y0 = std::max<int64_t>(std::min(Y1, Y2), 0), y1 = std::min<int64_t>(std::max(Y1, Y2), px.height - 1);
    if (x0 > x1 || y0 > y1) return;
    for (int64_t y = y0; y <= y1; ++y)
        fillPixels(px.at(int(x0), int(y)), size_t(x1 - x0 + 1), value, s.bytesPerPixel);
}

}  // namespace

void drawLine(uint8_t* target, double x1, double y1, double x2, double y2, uint32_t colour,
              LineKind kind, uint16_t style) {
    if (!usable(x1) || !usable(y1) || !usable(x2) || !usable(y2)) return;
    if (target != nullptr && kind == LineKind::Segment && imageBytesPerPixel(target) == 2) {
        // A segment on an image of the screen's format (the page's strokes): the surface's
        // set-up in line, nothing to mark as changed.
        const int w = imageWidth(target), h = imageHeight(target);
        if (w < 1 || h < 1) return;
        return segment(Pixels<uint16_t>(const_cast<uint8_t*>(target), w, h), x1, y1, x2, y2, to565(colour), style);
    }
    Surface s = openSurface(target);
    if (!s.image) return;
    withPixelType(s, [&]<typename P>() {
        Pixels<P> px(s);
        P value = P(pixelValue(colour, s.bytesPerPixel));
        if (kind == LineKind::Segment) return segment(px, x1, y1, x2, y2, value, style);
        int64_t X1 = pixelIndex(x1), Y1 = pixelIndex(y1), X2 = pixelIndex(x2), Y2 = pixelIndex(y2);
        if (kind == LineKind::Box)
            boxOutline(px, X1, Y1, X2, Y2, value, style);
        else
            filledBox(s, px, X1, Y1, X2, Y2, value);
    });
    if (!s.screen) return;
    int64_t X1 = pixelIndex(x1), Y1 = pixelIndex(y1), X2 = pixelIndex(x2), Y2 = pixelIndex(y2);
    // A segment's pixels lie within one pixel of its ends' pixels.
    int64_t margin = kind == LineKind::Segment ? 1 : 0;
    closeSurface(s, std::min(X1, X2) - margin, std::min(Y1, Y2) - margin, std::max(X1, X2) + margin,
                 std::max(Y1, Y2) + margin);
}

namespace {

// A solid segment level with an axis as segment() draws it: along the major axis from the ends'
// pixels (clipped to the target), at the minor coordinate b (every step has the same, its
// slope being zero).
template <typename P>
void levelRun(const Pixels<P>& px, bool xMajor, double a1, double a2, double b, P value) {
    const int majorSize = xMajor ? px.width : px.height, minorSize = xMajor ? px.height : px.width;
    if (!(b + 0.5 >= 0.0 && b + 0.5 < minorSize)) return;
    // The ends' pixels floor(a + 0.5), with a held to -2 .. majorSize + 1 first (usable
    // coordinates are finite): an end beyond the target stays beyond it, so the clipped run is
    // the same, and the floor is a truncation corrected for negative numbers.
    auto end = [&](double a) {
        const double v = std::clamp(a + 0.5, -2.0, majorSize + 1.0);
        const int i = int(v);
        return i - (double(i) > v);
    };
    const int m1 = end(a1), m2 = end(a2);
    const int first = std::max(std::min(m1, m2), 0), last = std::min(std::max(m1, m2), majorSize - 1);
    if (first > last) return;
    const int n = int(b + 0.5), count = last - first + 1;
    if (xMajor) return fillRun<true>(px.at(first, n), count, value);
    uint8_t* at = px.at(n, first);
    const size_t stride = size_t(px.width) * sizeof(P);
    for (int k = 0; k < count; ++k, at += stride) std::memcpy(at, &value, sizeof(P));
}

}  // namespace

void drawPlus(uint8_t* target, double x, double y, double h, uint32_t colour) {
    const double left = x - h, right = x + h, top = y - h, bottom = y + h;
    if (target == nullptr || !usable(left) || !usable(right) || !usable(top) || !usable(bottom) ||
        !usable(x) || !usable(y)) {
        // The screen (whose changed parts drawLine marks) and absurd coordinates the long way.
        drawLine(target, left, y, right, y, colour);
        drawLine(target, x, top, x, bottom, colour);
        return;
    }
    // Across: |dx| >= |dy| = 0, along x. Down: along y unless it is a point (h = 0), when
    // segment() takes x as the major axis too.
    const bool point = top == bottom;
    if (imageBytesPerPixel(target) == 2) {  // the page's format: the surface's set-up in line
        const int w = imageWidth(target), hgt = imageHeight(target);
        if (w < 1 || hgt < 1) return;
        const Pixels<uint16_t> px(target, w, hgt);
        const uint16_t value = to565(colour);
        levelRun(px, true, left, right, y, value);
        levelRun(px, point, point ? x : top, point ? x : bottom, point ? top : x, value);
        return;
    }
    Surface s = openSurface(target);
    if (!s.image) return;
    withPixelType(s, [&]<typename P>() {
        Pixels<P> px(s);
        P value = P(pixelValue(colour, s.bytesPerPixel));
        levelRun(px, true, left, right, y, value);
        levelRun(px, point, point ? x : top, point ? x : bottom, point ? top : x, value);
    });
}

// ==[SECTION] Circles, arcs and discs ===========================================================
//
// The circle is walked row by row over the rows of the target only. Row j covers the band of y
// from j - 0.5 to j + 0.5; within it the curve's half-width runs from hNear (at the band's edge
// nearer the centre's row, or the radius when the band holds the centre's row) down to hFar (at
// the farther edge, 0 past the pole). Where the curve is flat, the row takes the columns whose
// centres lie between cx + hFar and cx + hNear (so each column goes to the row its curve point
// rounds to); where it is steep and no column centre falls in that stretch, the row takes the
// one pixel the curve crosses at the row's centre. The edge values are computed the same way
// for both rows that share them, so the outline is 8-connected without gaps (a 4-connected
// flood fill cannot leak through it). The left side mirrors the right, ties rounding toward
// the centre, so a circle is symmetric about its centre.

namespace {

// Half-width of the circle at vertical offset t from its centre (0 beyond the radius).
[[gnu::always_inline]] inline double halfWidth(double r, double t) {
    t = std::fabs(t);
    if (t >= r) return 0;
    if (r < 1e100) return std::sqrt((r - t) * (r + t));
    return std::sqrt(r - t) * std::sqrt(r + t);  // no overflow for huge radii
}

int floorPixel(double x) { return saturate(std::floor(x)); }
int ceilPixel(double x) { return saturate(std::ceil(x)); }

// Angular filter of an arc; `whole` accepts everything.
struct ArcRange {
    bool whole = true;
    double start = 0, sweep = kFullTurn;

    bool contains(double cx, double cy, int x, int y) const {
        if (whole) return true;
        double a = std::atan2(cy - y, x - cx) - start;
        a = std::fmod(a, kFullTurn);
        if (a < 0) a += kFullTurn;
        return a <= sweep;
    }
};

// Returns false when the angles are not usable.
bool makeArcRange(double startAngle, double endAngle, ArcRange& arc) {
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return false;
    double sweep = endAngle - startAngle;
    if (!std::isfinite(sweep)) return false;
    if (sweep < 0) sweep = std::fmod(sweep, kFullTurn) + kFullTurn;  // through angle 0
    arc.whole = sweep >= kFullTurn;
    arc.start = std::fmod(startAngle, kFullTurn);
    if (arc.start < 0) arc.start += kFullTurn;
    arc.sweep = sweep;
    return true;
}

template <typename P>
void spanOnArc(const Pixels<P>& px, int x0, int x1, int y, P value, const ArcRange& arc, double cx, double cy) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, px.width - 1);
    if (arc.whole) {
        uint8_t* at = x0 <= x1 ? px.at(x0, y) : nullptr;
        for (int x = x0; x <= x1; ++x, at += sizeof(P)) std::memcpy(at, &value, sizeof(P));
        return;
    }
    for (int x = x0; x <= x1; ++x)
        if (arc.contains(cx, cy, x, y)) px.set(x, y, value);
}

// floorPixel and ceilPixel for |x| < 2^30, where no saturation is needed.
int floorSmall(double x) {
    int i = int(x);
    return i - (double(i) > x);
}
int ceilSmall(double x) {
    int i = int(x);
    return i + (double(i) < x);
}

// The values the rows of one block need, per edge e (the band edge (first + e) - 0.5 - cy) and
// per row k (its centre (first + k) - cy): the offset t, the curve's half-width there, and the
// columns ceil(cx + h) and floor(cx - h) (at the centres, those of h - 0.5 toward the centre,
// used where the curve is steep). Each edge is shared by the two rows either side of it.
constexpr int kRowBlock = 64;  // rows a block, at most

constexpr int kRunLanes = 4;    // rows whose runs are worked out at once (phaseRuns)

struct RowBlock {
    double t[kRowBlock + 1], h[kRowBlock + 1];
    // Room for the lanes phaseRuns reads past the block's last row (kept set, see padRows).
    int right[kRowBlock + kRunLanes + 1], left[kRowBlock + kRunLanes + 1];
    int rightMiddle[kRowBlock + kRunLanes], leftMiddle[kRowBlock + kRunLanes];
    // Each regular row's runs: left lo0 .. hi0, right lo1 .. hi1 (see phaseRuns).
    int lo0[kRowBlock + kRunLanes], hi0[kRowBlock + kRunLanes], lo1[kRowBlock + kRunLanes],
        hi1[kRowBlock + kRunLanes];

    // Sets the columns past edge n and row n - 1, which the last lanes of phaseRuns read
    // (their runs are never drawn).
    void padRows(int n) {
        for (int i = 0; i < kRunLanes; ++i) {
            right[n + 1 + i] = left[n + 1 + i] = 0;
            rightMiddle[n + i] = leftMiddle[n + i] = 0;
        }
    }
};

typedef int32_t RunLanes __attribute__((vector_size(4 * kRunLanes)));

[[gnu::always_inline]] inline RunLanes loadLanes(const int* p) {
    RunLanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline void storeLanes(int* p, RunLanes v) { std::memcpy(p, &v, sizeof v); }

// The runs of the regular rows from .. to - 1 of a block: rows drawn whole on either side of
// the centre's row, off the poles. Their far edge (the smaller half-width) is k + kFar, the
// nearer k + kNear, so the right run is ceil(cx + hFar) .. ceil(cx + hNear) - 1 and the left
// floor(cx - hNear) + 1 .. floor(cx - hFar); a side whose run would be empty (the curve steep
// there) takes the one pixel at the row's centre instead. Four rows at a time in vector lanes.
template <int kFar, int kNear>
void phaseRuns(RowBlock& b, int from, int to) {
    const RunLanes one = {1, 1, 1, 1};
    for (int k = from; k < to; k += kRunLanes) {
        RunLanes rightIn = loadLanes(b.right + k + kFar), rightOut = loadLanes(b.right + k + kNear) - one;
        const RunLanes rightMiddle = loadLanes(b.rightMiddle + k);
        RunLanes steep = rightIn > rightOut;
        rightIn = (rightMiddle & steep) | (rightIn & ~steep);
        rightOut = (rightMiddle & steep) | (rightOut & ~steep);
        RunLanes leftIn = loadLanes(b.left + k + kFar), leftOut = loadLanes(b.left + k + kNear) + one;
        const RunLanes leftMiddle = loadLanes(b.leftMiddle + k);
        steep = leftIn < leftOut;
        leftIn = (leftMiddle & steep) | (leftIn & ~steep);
        leftOut = (leftMiddle & steep) | (leftOut & ~steep);
        storeLanes(b.lo0 + k, leftOut);
        storeLanes(b.hi0 + k, leftIn);
        storeLanes(b.lo1 + k, rightIn);
        storeLanes(b.hi1 + k, rightOut);
    }
}

// Edges from `edge` and rows from `row` on (to n + 1 and n) one at a time, as halfWidth
// computes them; the columns by floorSmall and ceilSmall for a circle far from the limits
// (kSmall), else saturating.
template <bool kSmall>
void blockFrom(double cx, double cy, double r, int first, int n, RowBlock& b, int edge, int row) {
    auto floorP = [](double x) { return kSmall ? floorSmall(x) : floorPixel(x); };
    auto ceilP = [](double x) { return kSmall ? ceilSmall(x) : ceilPixel(x); };
    for (int e = edge; e <= n; ++e) {
        b.t[e] = (double(first + e) - 0.5) - cy;
        b.h[e] = halfWidth(r, b.t[e]);
        b.right[e] = ceilP(cx + b.h[e]);
        b.left[e] = floorP(cx - b.h[e]);
    }
    for (int k = row; k < n; ++k) {
        double h = halfWidth(r, double(first + k) - cy);
        b.rightMiddle[k] = ceilP(cx + h - 0.5);
        b.leftMiddle[k] = floorP(cx - h + 0.5);
    }
}

#if defined(PLX_AVX2_STEPS)
// Four edges and four rows at a time in AVX2 lanes, with the same operations in the same order
// (a product of zero or less, t >= r, gives +0 as halfWidth's test does; floor and ceil are
// exact, as the truncations of floorSmall and ceilSmall are below 2^30); the rest one at a time.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d rootsAvx2(__m256d r, __m256d t) {
    __m256d a = _mm256_andnot_pd(_mm256_set1_pd(-0.0), t);
    return _mm256_sqrt_pd(_mm256_max_pd(_mm256_mul_pd(_mm256_sub_pd(r, a), _mm256_add_pd(r, a)), _mm256_setzero_pd()));
}
[[gnu::target("avx2"), gnu::always_inline]] inline void storeWholeAvx2(int* p, __m256d whole) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_cvttpd_epi32(whole));
}

[[gnu::target("avx2")]] void smallBlockAvx2(double cx, double cy, double r, int first, int n, RowBlock& b) {
    const __m256d vr = _mm256_set1_pd(r), vcx = _mm256_set1_pd(cx), vcy = _mm256_set1_pd(cy);
    const __m256d half = _mm256_set1_pd(0.5), four = _mm256_set1_pd(4.0);
    const double f = double(first);
    __m256d m = _mm256_setr_pd(f, f + 1, f + 2, f + 3);
    int e = 0;
    for (; e + 4 <= n + 1; e += 4, m = _mm256_add_pd(m, four)) {
        __m256d t = _mm256_sub_pd(_mm256_sub_pd(m, half), vcy);
        __m256d h = rootsAvx2(vr, t);
        _mm256_storeu_pd(b.t + e, t);
        _mm256_storeu_pd(b.h + e, h);
        storeWholeAvx2(b.right + e, _mm256_ceil_pd(_mm256_add_pd(vcx, h)));
        storeWholeAvx2(b.left + e, _mm256_floor_pd(_mm256_sub_pd(vcx, h)));
    }
    m = _mm256_setr_pd(f, f + 1, f + 2, f + 3);
    int k = 0;
    for (; k + 4 <= n; k += 4, m = _mm256_add_pd(m, four)) {
        __m256d h = rootsAvx2(vr, _mm256_sub_pd(m, vcy));
        storeWholeAvx2(b.rightMiddle + k, _mm256_ceil_pd(_mm256_sub_pd(_mm256_add_pd(vcx, h), half)));
        storeWholeAvx2(b.leftMiddle + k, _mm256_floor_pd(_mm256_add_pd(_mm256_sub_pd(vcx, h), half)));
    }
    blockFrom<true>(cx, cy, r, first, n, b, e, k);
}
#endif

// Rows first .. first + n - 1 of a circle that is far from the limits (|cx| + r < 1e9): no
// saturation, no overflow.
void smallBlock(double cx, double cy, double r, int first, int n, RowBlock& b) {
#if defined(PLX_AVX2_STEPS)
    static const bool avx2 = processorHasAvx2();
    if (avx2) return smallBlockAvx2(cx, cy, r, first, n, b);
#endif
    blockFrom<true>(cx, cy, r, first, n, b, 0, 0);
}

// The runs of rows top .. bottom, each given to span(x0, x1, row); the regular rows' runs (never
// empty) to rows(first, from, to, b) as the arrays of the block b (row first + k for k = from ..
// to - 1).
template <bool kSmall, typename Span, typename Rows>
[[gnu::always_inline]] inline void circleRowRuns(double cx, double cy, double r, int top, int bottom, int rightRadius,
                                                 int leftRadius, int centreColumn, bool filled, Span&& span,
                                                 Rows&& rows) {
    RowBlock b;
    for (int first = top; first <= bottom; first += kRowBlock) {
        const int n = std::min(kRowBlock, bottom - first + 1);
        if (kSmall)
            smallBlock(cx, cy, r, first, n, b);
        else
            blockFrom<false>(cx, cy, r, first, n, b, 0, 0);
        // Row k with the columns of its nearer edge (to the centre's row).
        auto row = [&](int k, int nearRight, int nearLeft) __attribute__((always_inline)) {
            const int j = first + k;
            const int farEdge = b.h[k] <= b.h[k + 1] ? k : k + 1;
            if (b.h[farEdge] == 0) {  // Across the pole: one run.
                int left = nearLeft + 1, right = nearRight - 1;
                if (left > right) left = right = centreColumn;  // a sliver between column centres
                span(left, right, j);
                return;
            }
            // Right side: columns with centres in [cx + hFar, cx + hNear); left side mirrored.
            int rightIn = b.right[farEdge], rightOut = nearRight - 1;
            int leftIn = b.left[farEdge], leftOut = nearLeft + 1;
            // Steep: the pixel at the row's centre, ties toward the centre as the flat rule has them.
            if (rightIn > rightOut) rightIn = rightOut = b.rightMiddle[k];
            if (leftIn < leftOut) leftIn = leftOut = b.leftMiddle[k];
            if (filled) {
                span(leftOut, rightOut, j);
            } else {
                span(leftOut, leftIn, j);
                span(rightIn, rightOut, j);
            }
        };
        // The regular rows from .. to - 1, their runs worked out first.
        auto regular = [&](int from, int to, auto phase) __attribute__((always_inline)) {
            if (from >= to) return;
            phase(from, to);
            rows(first, from, to, b);
        };
        // The first edge e from `from` to n whose offset is at least `limit` (n + 1 when none):
        // the offsets never decrease down the edges.
        auto firstEdgeFrom = [&](int from, double limit) {
            int lo = from, hi = n + 1;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (b.t[mid] >= limit)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            return lo;
        };
        // The edges' offsets t never decrease down the rows: first the rows wholly above the
        // centre's row (below < 0: the lower edge is the nearer, the upper the farther), then
        // those that hold it (the radius), then those wholly below it (above > 0: the upper
        // edge is the nearer). A row whose nearer edge is a radius or more away only touches
        // the pole and is not drawn; below the centre so is every row after it. The rows whose
        // farther edge lies past the pole (half-width 0) come first above the centre and last
        // below it; those and the centre's rows go one at a time.
        b.padRows(n);
        int k = 0;
        for (; k < n && b.t[k + 1] < 0 && !(-b.t[k + 1] < r); ++k) {
        }
        for (; k < n && b.t[k + 1] < 0 && b.h[k] == 0; ++k) row(k, b.right[k + 1], b.left[k + 1]);
        // Above: the rows up to the first whose lower edge is at or below the centre.
        int end = std::min(firstEdgeFrom(k + 1, 0.0) - 1, n);
        regular(k, end, [&](int from, int to) { phaseRuns<0, 1>(b, from, to); });
        k = end;
        for (; k < n && b.t[k] <= 0; ++k) row(k, rightRadius, leftRadius);
        // Below: the rows whose lower edge is still inside the radius (its half-width above 0;
        // for a radius this small a product of two small differences may round to 0, so the
        // half-widths themselves are looked at).
        if (r > 1e-100) {
            end = std::max(k, std::min(firstEdgeFrom(k, r) - 1, n));
        } else {
            end = k;
            while (end < n && b.t[end] < r && b.h[end + 1] != 0) ++end;
        }
        regular(k, end, [&](int from, int to) { phaseRuns<1, 0>(b, from, to); });
        k = end;
        for (; k < n && b.t[k] < r; ++k) row(k, b.right[k], b.left[k]);
    }
}

// Row by row over the target's rows, a block of them at a time. Row k of a block lies between
// edges k and k + 1; the nearer edge to the centre's row gives the outer columns, the farther
// (smaller half-width) the inner ones.
template <typename P, bool kSmall>
void circleRowsOf(const Pixels<P>& px, double cx, double cy, double r, P value, const ArcRange& arc, bool filled) {
    int top = std::max(pixelIndex(cy - r), 0), bottom = std::min(pixelIndex(cy + r), px.height - 1);
    if (top > bottom) return;
    // The nearer edge's columns in the row that holds the centre's row: those of the radius.
    const int rightRadius = kSmall ? ceilSmall(cx + r) : ceilPixel(cx + r);
    const int leftRadius = kSmall ? floorSmall(cx - r) : floorPixel(cx - r);
    const int centreColumn = pixelIndex(cx);
    // Every run lies within the columns of the radius, floor(cx - r) .. ceil(cx + r) (a column
    // more either way for the roundings of a tiny radius): a whole circle with a column to spare
    // inside the target's needs no clipping (the rows are clipped already).
    auto plain = [&](int x0, int x1, int y) __attribute__((always_inline)) {
        if (x0 <= x1) fillRun(px.at(x0, y), x1 - x0 + 1, value);
    };
    auto clipped = [&](int x0, int x1, int y) {
        x0 = std::max(x0, 0);
        x1 = std::min(x1, px.width - 1);
        if (x0 > x1) return;
        if (arc.whole)
            plain(x0, x1, y);
        else
            spanOnArc(px, x0, x1, y, value, arc, cx, cy);
    };
    // The regular rows of a block, through span, or (plainRows) straight along the rows.
    auto spanRows = [&](int first, int from, int to, const RowBlock& b) __attribute__((always_inline)) {
        if (filled) {
            for (int k = from; k < to; ++k) clipped(b.lo0[k], b.hi1[k], first + k);
            return;
        }
        for (int k = from; k < to; ++k) {
            clipped(b.lo0[k], b.hi0[k], first + k);
            clipped(b.lo1[k], b.hi1[k], first + k);
        }
    };
    auto plainRows = [&](int first, int from, int to, const RowBlock& b) __attribute__((always_inline)) {
        const size_t stride = size_t(px.width) * sizeof(P);
        uint8_t* row = px.at(0, first + from);
        if (filled) {
            for (int k = from; k < to; ++k, row += stride)
                fillRun(row + size_t(b.lo0[k]) * sizeof(P), b.hi1[k] - b.lo0[k] + 1, value);
            return;
        }
        for (int k = from; k < to; ++k, row += stride) {
            fillRun(row + size_t(b.lo0[k]) * sizeof(P), b.hi0[k] - b.lo0[k] + 1, value);
            fillRun(row + size_t(b.lo1[k]) * sizeof(P), b.hi1[k] - b.lo1[k] + 1, value);
        }
    };
    if (arc.whole && leftRadius >= 1 && rightRadius + 1 < px.width)
        circleRowRuns<kSmall>(cx, cy, r, top, bottom, rightRadius, leftRadius, centreColumn, filled, plain, plainRows);
    else
        circleRowRuns<kSmall>(cx, cy, r, top, bottom, rightRadius, leftRadius, centreColumn, filled, clipped,
                              spanRows);
}

template <typename P>
void circleRows(const Pixels<P>& px, double cx, double cy, double r, P value, const ArcRange& arc, bool filled) {
    if (std::fabs(cx) + r < 1e9)
        circleRowsOf<P, true>(px, cx, cy, r, value, arc, filled);
    else
        circleRowsOf<P, false>(px, cx, cy, r, value, arc, filled);
}

}  // namespace

void drawCircle(uint8_t* target, double cx, double cy, double radius, uint32_t colour,
                double startAngle, double endAngle, bool filled) {
    if (!usable(cx) || !usable(cy) || !usable(radius) || radius < 0) return;
    ArcRange arc;
    if (!makeArcRange(startAngle, endAngle, arc)) return;
    Surface s = openSurface(target);
    if (!s.image) return;
    withPixelType(s, [&]<typename P>() {
        Pixels<P> px(s);
        P value = P(pixelValue(colour, s.bytesPerPixel));
        if (radius == 0) {
            int x = pixelIndex(cx), y = pixelIndex(cy);
            if (px.inside(x, y)) px.set(x, y, value);
            return;
        }
        circleRows(px, cx, cy, radius, value, arc, filled);
    });
    closeSurface(s);
}

void drawPixel(uint8_t* target, double x, double y, uint32_t colour) {
    Surface s = openSurface(target);
    if (!s.image) return;
    int px = pixelIndex(x), py = pixelIndex(y);
    if (px >= 0 && py >= 0 && px < s.width && py < s.height) {
        withPixelType(s, [&]<typename P>() { Pixels<P>(s).set(px, py, P(pixelValue(colour, s.bytesPerPixel))); });
    }
    closeSurface(s);
}

uint32_t readPixel(const uint8_t* target, int x, int y) {
    Surface s = openSurface(target);
    if (!s.image || x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
    uint32_t v = 0;
    withPixelType(s, [&]<typename P>() { v = Pixels<P>(s).get(x, y); });
    return v;
}

// ==[SECTION] Vectors ==========================================================================
//
// The flood fill's row scans and the blits work on 16 bytes at a time with the vector extension
// of GCC and clang (SSE2 on x86-64, NEON on ARM, plain integer code elsewhere): 16, 8 or 4
// pixels of 1, 2 or 4 bytes. Loads and stores go through memcpy, so no alignment is assumed.

namespace {

typedef uint8_t U8x16 __attribute__((vector_size(16)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef uint32_t U32x4 __attribute__((vector_size(16)));
constexpr int kVectorBytes = 16;

template <typename V>
V loadVector(const uint8_t* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename V>
void storeVector(uint8_t* p, V v) {
    std::memcpy(p, &v, sizeof v);
}

template <typename V, typename T>
V splat(T x) {
    V v;
    for (int i = 0; i < int(sizeof(V) / sizeof(T)); ++i) v[i] = x;
    return v;
}

// All lanes set where a == b, as a vector of a's type.
template <typename V>
V equalLanes(V a, V b) {
    return (V)(a == b);
}

// The first lane of a comparison result (lanes all ones or all zeros) that is set, or the
// number of lanes when none is. Lane 0 is the lowest-addressed.
template <typename V>
int firstLane(V v) {
    constexpr int kLaneBytes = int(sizeof(v[0]));
#if defined(__SSE2__)
    unsigned bytes = unsigned(_mm_movemask_epi8((__m128i)v));  // one bit per byte, lane 0 lowest
    return bytes ? std::countr_zero(bytes) / kLaneBytes : kVectorBytes / kLaneBytes;
#else
    for (int i = 0; i < kVectorBytes / kLaneBytes; ++i)
        if (v[i]) return i;
    return kVectorBytes / kLaneBytes;
#endif
}

// The vector type holding 16 bytes of pixels of type P.
template <typename P> struct VectorOf;
template <> struct VectorOf<uint8_t> { using Type = U8x16; };
template <> struct VectorOf<uint16_t> { using Type = U16x8; };
template <> struct VectorOf<uint32_t> { using Type = U32x4; };

template <typename P>
P pixelIn(const uint8_t* row, int i) {
    P v;
    std::memcpy(&v, row + size_t(i) * sizeof(P), sizeof(P));
    return v;
}

}  // namespace

// ==[SECTION] Flood fill =======================================================================

namespace {

// A run still to fill: any open pixel of it, and the span of the row it was found from (its
// parent, one row back along `down`), which is filled already and need not be scanned again.
// Packed in 64 bits (columns fit 13 bits, rows 16), so that pushing and popping a seed is one
// plain 8-byte store or load.
class Seed {
public:
    static_assert(kMaxImageWidth < (1 << 13) && kMaxImageHeight < (1 << 16));
    // parentLeft > parentRight: no parent (the first seed); parentRight may be -1.
    Seed(int x, int y, int parentLeft, int parentRight, bool down)
        : bits_(uint64_t(x) | uint64_t(y) << 13 | uint64_t(parentLeft) << 29 | uint64_t(parentRight + 1) << 42 |
                uint64_t(down) << 55) {}
    int x() const { return int(bits_ & 0x1FFF); }
    int y() const { return int((bits_ >> 13) & 0xFFFF); }
    int parentLeft() const { return int((bits_ >> 29) & 0x1FFF); }
    int parentRight() const { return int((bits_ >> 42) & 0x1FFF) - 1; }
    bool down() const { return (bits_ >> 55) & 1; }

private:
    uint64_t bits_;
};

// Scan-line span fill with an explicit stack. Each seed's run is widened to the pixels of the
// fill colour (which is also the border) on both sides and filled; then the row further along
// the seed's direction is scanned under the whole run, and the row back toward the parent only
// where the run reaches past the parent's span, one seed per run of open pixels. Filled pixels
// take the fill colour, so no pixel is filled twice and no "visited" map is needed; the filled
// set is the 4-connected area of the seed, whatever the order of the work.
template <typename P>
class SpanFill {
public:
    SpanFill(const Surface& s, P fill)
        : base_(s.image + kImageHeaderBytes), width_(s.width), height_(s.height), fill_(fill) {}

    void run(int sx, int sy) {
        if (pixelIn<P>(row(sy), sx) == fill_) return;
        seeds_.push_back(Seed(sx, sy, 0, -1, true));
        while (!seeds_.empty()) {
            Seed seed = seeds_.back();
            seeds_.pop_back();
            fillFrom(seed);
        }
    }

private:
    using V = typename VectorOf<P>::Type;
    static constexpr int kLanes = kVectorBytes / int(sizeof(P));

    uint8_t* row(int y) const { return base_ + size_t(y) * size_t(width_) * sizeof(P); }

    // The first i in [from, end) whose pixel is (wantFill) or is not (!wantFill) of the fill
    // colour; end when there is none. Whole vectors are read as long as they lie in the row,
    // also past end.
    int find(const uint8_t* r, int from, int end, bool wantFill) const {
        V fill = splat<V>(fill_), flip = splat<V>(P(wantFill ? 0 : ~P(0)));
        int i = from, lastVector = std::min(end, width_ - kLanes + 1);
        for (; i < lastVector; i += kLanes) {
            int lane = firstLane(equalLanes(loadVector<V>(r + size_t(i) * sizeof(P)), fill) ^ flip);
            if (lane < kLanes) return std::min(i + lane, end);
        }
        for (; i < end; ++i)
            if ((pixelIn<P>(r, i) == fill_) == wantFill) return i;
        return end;
    }

    // Runs of a vector or more end with a vector that may overlap the one before.
    void fillRun(uint8_t* r, int left, int right) const {
        int n = right - left + 1;
        if (n < kLanes) {
            for (int i = left; i <= right; ++i) std::memcpy(r + size_t(i) * sizeof(P), &fill_, sizeof(P));
            return;
        }
        V fill = splat<V>(fill_);
        for (int i = left; i + kLanes <= right + 1; i += kLanes) storeVector(r + size_t(i) * sizeof(P), fill);
        storeVector(r + size_t(right + 1 - kLanes) * sizeof(P), fill);
    }

    // One seed per run of open pixels in row y between columns from and to.
    void scan(int y, int from, int to, int left, int right, bool down) {
        if (y < 0 || y >= height_) return;
        const uint8_t* r = row(y);
        for (int i = from; i <= to;) {
            i = find(r, i, to + 1, false);
            if (i > to) break;
            seeds_.push_back(Seed(i, y, left, right, down));
            i = find(r, i + 1, to + 1, true);
        }
    }

    void fillFrom(Seed seed) {
        int x = seed.x(), y = seed.y();
        uint8_t* r = row(y);
        if (pixelIn<P>(r, x) == fill_) return;  // filled since it was queued
        int left = x;
        while (left > 0 && pixelIn<P>(r, left - 1) != fill_) --left;
        int right = find(r, x + 1, width_, true) - 1;
        fillRun(r, left, right);
        bool down = seed.down();
        int ahead = down ? y + 1 : y - 1, back = down ? y - 1 : y + 1;
        scan(ahead, left, right, left, right, down);
        // Back toward the parent: only the parts of the run beyond the parent's span.
        scan(back, left, std::min(right, seed.parentLeft() - 1), left, right, !down);
        scan(back, std::max(left, seed.parentRight() + 1), right, left, right, !down);
    }

    uint8_t* base_;
    int width_, height_;
    P fill_;
    std::vector<Seed> seeds_;
};

}  // namespace

void floodFill(uint8_t* target, double x, double y, uint32_t colour) {
    Surface s = openSurface(target);
    if (!s.image) return;
    int sx = pixelIndex(x), sy = pixelIndex(y);
    if (sx >= 0 && sy >= 0 && sx < s.width && sy < s.height) {
        withPixelType(s, [&]<typename P>() { SpanFill<P>(s, P(pixelValue(colour, s.bytesPerPixel))).run(sx, sy); });
    }
    closeSurface(s);
}

// ==[SECTION] Region copy and blits =============================================================

namespace {

// The rectangle's corners in pixels, ordered; false when unusable or too large for an image.
bool regionBox(double x1, double y1, double x2, double y2, int& left, int& top, int& width, int& height) {
    if (!usable(x1) || !usable(y1) || !usable(x2) || !usable(y2)) return false;
    int64_t a = pixelIndex(x1), b = pixelIndex(x2), c = pixelIndex(y1), d = pixelIndex(y2);
    int64_t w = std::llabs(b - a) + 1, h = std::llabs(d - c) + 1;
    if (w > kMaxImageWidth || h > kMaxImageHeight) return false;
    left = int(std::min(a, b));
    top = int(std::min(c, d));
    width = int(w);
    height = int(h);
    return true;
}

// Copies the visible part of the region into `image` (already of the region's size), the rest
// filled with the mask colour.
void copyInto(const Surface& s, int left, int top, uint8_t* image) {
    int w = imageWidth(image), h = imageHeight(image), b = s.bytesPerPixel;
    fillPixels(image + kImageHeaderBytes, size_t(w) * size_t(h), pixelValue(b > 1 ? kMaskColour : 0, b), b);
    int x0 = std::max(left, 0), x1 = std::min(left + w, s.width);  // [x0, x1) visible columns
    int y0 = std::max(top, 0), y1 = std::min(top + h, s.height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* from = imageRow(s.image, y) + size_t(x0) * size_t(b);
        std::memcpy(imageRow(image, y - top) + size_t(x0 - left) * size_t(b), from, size_t(x1 - x0) * size_t(b));
    }
}

}  // namespace

uint8_t* copyRegion(const uint8_t* target, double x1, double y1, double x2, double y2) {
    Surface s = openSurface(target);
    int left, top, width, height;
    if (!s.image || !regionBox(x1, y1, x2, y2, left, top, width, height)) return nullptr;
    uint8_t* image = createImage(width, height, s.bytesPerPixel);
    if (image) copyInto(s, left, top, image);
    return image;
}

bool copyRegionInto(const uint8_t* target, double x1, double y1, double x2, double y2, uint8_t* image) {
    Surface s = openSurface(target);
    int left, top, width, height;
    if (!s.image || !image || !regionBox(x1, y1, x2, y2, left, top, width, height)) return false;
    if (imageBytesPerPixel(image) != s.bytesPerPixel) return false;
    size_t capacity = size_t(imageWidth(image)) * size_t(imageHeight(image));
    if (size_t(width) * size_t(height) > capacity) return false;
    writeImageHeader(image, width, height, s.bytesPerPixel);
    copyInto(s, left, top, image);
    return true;
}

namespace {

// Each channel blended as (s * a + d * (255 - a) + 127) / 255, rounded to nearest.
uint32_t blendChannel(uint32_t src, uint32_t dst, uint32_t alpha) {
    return (src * alpha + dst * (255 - alpha) + 127) / 255;
}

uint16_t blend565(uint16_t s, uint16_t d, uint32_t a) {
    uint32_t r = blendChannel(s >> 11, d >> 11, a), g = blendChannel((s >> 5) & 63, (d >> 5) & 63, a),
             b = blendChannel(s & 31, d & 31, a);
    return uint16_t((r << 11) | (g << 5) | b);
}

uint32_t blend888(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t r = blendChannel((s >> 16) & 255, (d >> 16) & 255, a),
             g = blendChannel((s >> 8) & 255, (d >> 8) & 255, a), b = blendChannel(s & 255, d & 255, a);
    return (r << 16) | (g << 8) | b;
}

// blendChannel on 8 lanes of 16 bits at once, for channels of up to 8 bits: the sum is at most
// 255 * 255 + 127 = 65152, and (v + 1 + (v >> 8)) >> 8 equals v / 255 for every v below 65535.
U16x8 blendLanes(U16x8 s, U16x8 d, U16x8 a, U16x8 rest) {
    U16x8 v = s * a + d * rest + splat<U16x8>(uint16_t(127));
    return (v + splat<U16x8>(uint16_t(1)) + (v >> 8)) >> 8;
}

// The pixel operation of a blit row: the new pixel for a source pixel s over a target pixel d,
// for one pixel and for a vector of them; mask pixels never reach it.
struct TakeSource {
    template <typename T>
    T operator()(T s, T) const { return s; }
};

struct Blend565 {
    uint32_t alpha;
    U16x8 a = splat<U16x8>(uint16_t(alpha)), rest = splat<U16x8>(uint16_t(255 - alpha));

    uint16_t operator()(uint16_t s, uint16_t d) const { return blend565(s, d, alpha); }
    U16x8 operator()(U16x8 s, U16x8 d) const {
        U16x8 c31 = splat<U16x8>(uint16_t(31)), c63 = splat<U16x8>(uint16_t(63));
        U16x8 r = blendLanes(s >> 11, d >> 11, a, rest);
        U16x8 g = blendLanes((s >> 5) & c63, (d >> 5) & c63, a, rest);
        U16x8 b = blendLanes(s & c31, d & c31, a, rest);
        return (r << 11) | (g << 5) | b;
    }
};

struct Blend888 {
    uint32_t alpha;
    U16x8 a = splat<U16x8>(uint16_t(alpha)), rest = splat<U16x8>(uint16_t(255 - alpha));

    uint32_t operator()(uint32_t s, uint32_t d) const { return blend888(s, d, alpha); }
    // Red and blue are the two 16-bit halves of s & 0xFF00FF; green alone in the low half of
    // (s >> 8) & 0xFF. Bits 24-31 play no part and come out 0.
    U32x4 operator()(U32x4 s, U32x4 d) const {
        U32x4 redBlue = splat<U32x4>(0xFF00FFu), low = splat<U32x4>(0xFFu);
        U16x8 rb = blendLanes((U16x8)(s & redBlue), (U16x8)(d & redBlue), a, rest);
        U16x8 g = blendLanes((U16x8)((s >> 8) & low), (U16x8)((d >> 8) & low), a, rest);
        return (U32x4)rb | ((U32x4)g << 8);
    }
};

// One clipped row of a transparent or alpha blit: pixels equal to the mask are skipped, the
// others replaced by op(source, target). The result is that of the pixel-by-pixel loop from
// left to right, also when the image is the target itself: vectors are used only when no
// target pixel written inside one vector is read again as a source pixel of the same vector.
template <typename P, typename Op>
void maskedRow(uint8_t* to, const uint8_t* from, size_t n, P mask, const Op& op) {
    using V = typename VectorOf<P>::Type;
    constexpr size_t kLanes = kVectorBytes / sizeof(P);
    size_t i = 0;
    if (uintptr_t(to) - uintptr_t(from) >= uintptr_t(kVectorBytes)) {
        V maskLanes = splat<V>(mask);
        for (; i + kLanes <= n; i += kLanes) {
            size_t at = i * sizeof(P);
            V s = loadVector<V>(from + at), d = loadVector<V>(to + at);
            V keep = equalLanes(s, maskLanes);
            storeVector(to + at, (op(s, d) & ~keep) | (d & keep));
        }
    }
    for (; i < n; ++i) {
        size_t at = i * sizeof(P);
        P s, d;
        std::memcpy(&s, from + at, sizeof(P));
        if (s == mask) continue;
        std::memcpy(&d, to + at, sizeof(P));
        s = op(s, d);
        std::memcpy(to + at, &s, sizeof(P));
    }
}

}  // namespace

void blit(uint8_t* target, double x, double y, const uint8_t* image, BlitMode mode, int opacity) {
    if (!image || !usable(x) || !usable(y)) return;
    Surface s = openSurface(target);
    int b = s.bytesPerPixel;
    if (!s.image || imageBytesPerPixel(image) != b) return;
    if (mode == BlitMode::Alpha && opacity <= 0) return;
    if (mode == BlitMode::Alpha && opacity >= 255) mode = BlitMode::Transparent;
    // Palette indexes are not blended: half opacity or more copies them, less leaves the target.
    bool leavesTarget = mode == BlitMode::Alpha && b == 1 && opacity < 128;
    if (mode == BlitMode::Alpha && b == 1) mode = BlitMode::Transparent;
    int w = imageWidth(image), h = imageHeight(image);
    int64_t left = pixelIndex(x), top = pixelIndex(y);
    int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + w, s.width);
    int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(top + h, s.height);
    if (x0 < x1 && y0 < y1 && !leavesTarget) {
        size_t n = size_t(x1 - x0);
        auto eachRow = [&](auto&& drawRow) {
            for (int64_t row = y0; row < y1; ++row)
                drawRow(imageRow(s.image, int(row)) + size_t(x0) * size_t(b),
                        imageRow(image, int(row - top)) + size_t(x0 - left) * size_t(b));
        };
        if (mode == BlitMode::Copy) {
            eachRow([&](uint8_t* to, const uint8_t* from) { std::memmove(to, from, n * size_t(b)); });
        } else {
            withPixelType(s, [&]<typename P>() {
                P mask = P(pixelValue(b > 1 ? kMaskColour : 0, b));
                auto rows = [&](const auto& op) {
                    eachRow([&](uint8_t* to, const uint8_t* from) { maskedRow<P>(to, from, n, mask, op); });
                };
                if constexpr (sizeof(P) == 2)
                    if (mode == BlitMode::Alpha) return rows(Blend565{uint32_t(opacity)});
                if constexpr (sizeof(P) == 4)
                    if (mode == BlitMode::Alpha) return rows(Blend888{uint32_t(opacity)});
                rows(TakeSource{});
            });
        }
    }
    closeSurface(s, left, top, left + w - 1, top + h - 1);
}
