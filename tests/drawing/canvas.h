// canvas.h - fixtures for the stroke, mark, fill and instrument tests.
//
// A Canvas is a small image of 4 bytes per pixel (0x00RRGGBB, so colours compare as given)
// painted white; tests draw on it through the exported routines and inspect pixels. The
// barcode font draws every byte as a one-pixel-wide glyph 10 rows high: row 0 always ink, rows
// 1-8 the byte's bits (bit 0 at row 1), row 9 blank. So a label's place is its ink's box and
// its text can be read back from the pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/draw.h"
#include "drawing/fonts.h"
#include "drawing/raster.h"
#include "plexida.h"

constexpr uint32_t kPaper = 0xFFFFFF;
constexpr uint32_t kInk = 0x000000;

struct Canvas {
    uint8_t* image = nullptr;
    Canvas(int width, int height, int bytesPerPixel = 4, uint32_t paper = kPaper)
        : image(createImage(width, height, bytesPerPixel)) {
        drawLine(image, 0, 0, width - 1, height - 1, paper, LineKind::FilledBox);
    }
    ~Canvas() { destroyImage(image); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The target argument of the exported routines.
    uint8_t** target() { return &image; }
    int width() const { return imageWidth(image); }
    int height() const { return imageHeight(image); }
    uint32_t at(int x, int y) const { return readPixel(image, x, y); }
    bool is(int x, int y, uint32_t colour) const {
        return readPixel(image, x, y) == pixelValue(colour, imageBytesPerPixel(image));
    }
    int count(uint32_t colour) const {
        int n = 0;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) n += is(x, y, colour);
        return n;
    }
    // Pixels that are not paper.
    int inked() const { return width() * height() - count(kPaper); }
    // Rows of text, '#' for `colour`, '.' elsewhere (for failure messages).
    std::string picture(uint32_t colour) const {
        std::string s;
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) s += is(x, y, colour) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    // Smallest box holding every pixel of the colour; false when there is none.
    bool box(uint32_t colour, int& x0, int& y0, int& x1, int& y1) const {
        x0 = y0 = 1 << 30;
        x1 = y1 = -1;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (is(x, y, colour)) {
                    x0 = std::min(x0, x); y0 = std::min(y0, y);
                    x1 = std::max(x1, x); y1 = std::max(y1, y);
                }
        return x1 >= 0;
    }
    bool sameAs(const Canvas& other) const {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (at(x, y) != other.at(x, y)) return false;
        return true;
    }
    // Reads back a barcode-font label of the colour whose marker row is y.
    std::string readLabel(int y, uint32_t colour) const {
        std::string text;
        for (int x = 0; x < width(); ++x) {
            if (!is(x, y, colour)) continue;
            int c = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (is(x, y + 1 + bit, colour)) c |= 1 << bit;
            text += char(c);
        }
        return text;
    }
};

// The barcode font (see above), or with `blank` a font of the same sizes without ink; loaded
// once through the checked font reader.
inline Font makeBarcodeFont(bool blank) {
    {
        constexpr int kGlyphBytes = 4 + 10;
        std::vector<uint8_t> bytes(1024 + 256 * kGlyphBytes);
        for (int c = 0; c < 256; ++c) {
            uint32_t end = 1024 + (c + 1) * kGlyphBytes;
            for (int k = 0; k < 4; ++k) bytes[c * 4 + k] = uint8_t(end >> (8 * k));
            uint8_t* g = &bytes[1024 + c * kGlyphBytes];
            g[0] = (1 << 3) | 1;  // width 1, one bit per pixel
            g[1] = 0;
            g[2] = 10;            // height 10
            g[3] = 0;
            g[4] = blank ? 0 : 0x80;  // the marker row
            for (int bit = 0; bit < 8; ++bit) g[5 + bit] = !blank && (c >> bit) & 1 ? 0x80 : 0;
            g[13] = 0;
        }
        Font f{};
        loadFontBytes(bytes.data(), bytes.size(), f);
        return f;
    }
}
inline const Font& barcodeFont() {
    static Font font = makeBarcodeFont(false);
    return font;
}
inline const Font& blankFont() {
    static Font font = makeBarcodeFont(true);
    return font;
}

// The barcode label that `labelled` holds and `blank` (the same drawing with the blank font)
// does not: its text, and its top-left pixel in x, y (-1 when there is none).
inline std::string labelDifference(const Canvas& labelled, const Canvas& blank, uint32_t colour, int& x, int& y) {
    x = y = -1;
    for (int j = 0; j < labelled.height() && y < 0; ++j)
        for (int i = 0; i < labelled.width(); ++i)
            if (labelled.is(i, j, colour) && !blank.is(i, j, colour)) {
                x = i;
                y = j;
                break;
            }
    std::string text;
    if (y < 0) return text;
    for (int i = x; i < labelled.width() && labelled.is(i, y, colour); ++i) {
        int c = 0;
        for (int bit = 0; bit < 8; ++bit) c |= labelled.is(i, y + 1 + bit, colour) << bit;
        text += char(c);
    }
    return text;
}

inline Point pointAt(double x, double y, uint32_t colour = kInk, int16_t width = 8, int16_t shape = 0) {
    return Point{x, y, colour, width, shape};
}
inline Line lineThrough(double x, double y, double dx, double dy, uint32_t colour = kInk,
                        int16_t width = 1, int16_t style = -1) {
    return Line{x, y, dx, dy, colour, style, width};
}
inline Circle circleAt(double x, double y, double r, double start = 0, double end = 0,
                       uint32_t colour = kInk, int32_t width = 1) {
    return Circle{x, y, r, start, end, colour, width};
}
