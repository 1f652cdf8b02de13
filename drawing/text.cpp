// text.cpp - drawing, measuring and word-wrapping text in bitmap fonts, and the exported
// PLXD_ text and font routines.
//
// Each glyph goes through a temporary image of the target's pixel format that is blitted in
// transparent mode and freed at once; there is no glyph cache. A glyph is looked up with full
// bounds checks on every use, so a font record made by hand cannot make drawing read past its
// data: a glyph that does not fit is treated as empty.
#include "drawing/text.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "drawing/figure.h"
#include "drawing/fonts.h"
#include "drawing/raster.h"
#include "base/exported.h"

const uint8_t* fontGlyph(const Font& font, uint8_t c) {
    if (font.offsetCount < 256 || !font.offsets || !font.glyphData) return nullptr;
    int64_t start = c ? font.offsets[c - 1] : 0, end = font.offsets[c];
    if (start < 0 || end > font.glyphDataSize || end - start < kImageHeaderBytes) return nullptr;
    const uint8_t* glyph = font.glyphData + start;
    int64_t rows = int64_t(imageWidth(glyph) + 7) / 8 * imageHeight(glyph);
    if (imageBytesPerPixel(glyph) != 1 || kImageHeaderBytes + rows > end - start) return nullptr;
    return glyph;
}

int glyphWidth(const Font& font, uint8_t c) {
    const uint8_t* glyph = fontGlyph(font, c);
    return glyph ? imageWidth(glyph) : 0;
}

int fontLineHeight(const Font& font) {
    const uint8_t* glyph = fontGlyph(font, 0);
    return glyph ? imageHeight(glyph) : 0;
}

void putGlyph(uint8_t* target, const uint8_t* glyph, int x, int y, uint32_t ink, uint32_t back) {
    int b = targetInfo(target).bytesPerPixel;
    if (!glyph || (b != 1 && b != 2 && b != 4)) return;
    int w = imageWidth(glyph), h = imageHeight(glyph);
    uint8_t* cell = createImage(w, h, b);  // refuses an empty glyph
    if (!cell) return;
    uint32_t inkValue = pixelValue(ink, b), backValue = pixelValue(back, b);
    const uint8_t* bits = glyph + kImageHeaderBytes;
    int rowBytes = (w + 7) / 8;
    for (int row = 0; row < h; ++row) {
        uint8_t* out = imageRow(cell, row);
        for (int col = 0; col < w; ++col) {
            uint32_t v = (bits[row * rowBytes + col / 8] >> (7 - col % 8)) & 1 ? inkValue : backValue;
            std::memcpy(out + col * b, &v, size_t(b));  // little-endian: the low bytes are the pixel
        }
    }
    blit(target, x, y, cell, BlitMode::Transparent);
    destroyImage(cell);
}

void printText(uint8_t* target, std::string_view text, const Font& font, int x, int y, uint32_t ink,
               uint32_t back) {
    if (figureRecording(target))
        recordText(text, font, x, y, ink, back == targetMaskColour(target) ? kMaskColour : back);
    int64_t pen = x;
    for (char ch : text) {
        uint8_t c = uint8_t(ch);
        const uint8_t* glyph = fontGlyph(font, c);
        if (!glyph) continue;
        if (pen > INT_MIN && pen < INT_MAX) putGlyph(target, glyph, int(pen), y, ink, back);
        pen += imageWidth(glyph);
    }
}

int stringWidth(std::string_view text, const Font& font) {
    int64_t width = 0;
    for (char ch : text) width += glyphWidth(font, uint8_t(ch));
    return int(std::min<int64_t>(width, INT_MAX));
}

namespace {

bool isLineEnd(uint8_t c) { return c == 13 || c == 10; }

}  // namespace

int wrapLine(std::string_view text, int& pos, int limit, const Font& font, int* lineEnd) {
    int64_t len = int64_t(text.size()), sum = 0, i = pos;
    auto at = [&](int64_t k) { return uint8_t(text[size_t(k)]); };
    auto finish = [&](int64_t end, int64_t next, int result) {
        if (lineEnd) *lineEnd = int(end);
        pos = int(next);
        return result;
    };
    // A line end (CR, CR LF or LF) ends the line before it; the next line starts after it.
    auto endAt = [&](int64_t k) {
        bool pair = at(k) == 13 && k + 1 < len && at(k + 1) == 10;
        return finish(k, k + (pair ? 2 : 1), at(k));
    };
    if (i < len && isLineEnd(at(i))) return endAt(i);
    while (i < len - 1) {
        ++i;
        uint8_t c = at(i);
        if (isLineEnd(c)) return endAt(i);
        sum += glyphWidth(font, c);
        if (sum > limit) {
            // Break at the last byte <= 32 of the line, or cut the word where the limit fell.
            int64_t j = i - 1;
            while (j >= pos && at(j) > 32) --j;
            if (j > pos) return finish(j, j + 1, at(j));
            return finish(i - 1, i - 1, -1);
        }
    }
    return finish(len, len, 0);
}

void lineWrap(uint8_t* target, std::string_view text, const Font& font, int x, int y, int width, int height,
              uint32_t ink, uint32_t back) {
    if (text.size() >= size_t(INT_MAX)) return;
    if (back != targetMaskColour(target) && width > 0 && height > 0)
        drawLine(target, x, y, double(x) + width - 1, double(y) + height - 1, back, LineKind::FilledBox);
    int lineHeight = fontLineHeight(font);
    if (lineHeight <= 0) return;  // an empty font draws nothing (and would never fill the box)
    int limit = int(std::clamp<int64_t>(int64_t(width) - (lineHeight >> 1), INT_MIN, INT_MAX));
    int64_t lineY = y, bottom = int64_t(y) + height - lineHeight;
    int pos = 0;
    for (;;) {
        int start = pos, end = pos;
        int r = wrapLine(text, pos, limit, font, &end);
        if (end > start && lineY >= INT_MIN && lineY <= INT_MAX)
            printText(target, text.substr(size_t(start), size_t(end - start)), font, x, int(lineY), ink, back);
        lineY += lineHeight;
        if (r == 0 || lineY > bottom) break;
        // A cut that made no progress would give the same empty line until the box is full.
        if (r == -1 && pos == start) break;
    }
}

// ---- Exported routines --------------------------------------------------------------------

namespace {

std::string_view textOf(const char* text) { return text ? std::string_view(text) : std::string_view(); }

}  // namespace

int32_t PLXD_LOADFONT(const char* fileName, Font* font) {
    if (!allGiven(fileName, font)) return kBadArgument;
    PLX_GUARD_BEGIN
    return loadFontFile(fileName, *font) ? 0 : -1;
    PLX_GUARD_END(kBadArgument)
}

int32_t PLXD_FREEFONT(Font* font) {
    if (!allGiven(font)) return kBadArgument;
    freeFont(*font);
    return 0;
}

int32_t PLXD_PUTBN(uint8_t** target, const uint8_t** glyph, const int32_t* x, const int32_t* y, const uint32_t* ink,
                   const uint32_t* back) {
    if (!allGiven(glyph, x, y, ink, back) || *glyph == nullptr) return kBadArgument;
    PLX_GUARD_BEGIN
    putGlyph(screenOr(target), *glyph, *x, *y, *ink, *back);
    return 0;
    PLX_GUARD_END(kBadArgument)
}

int32_t PLXD_PRINT(uint8_t** target, const char* text, const Font* font, const int32_t* x, const int32_t* y,
                   const uint32_t* ink, const uint32_t* back) {
    if (!allGiven(font, x, y, ink, back)) return kBadArgument;
    PLX_GUARD_BEGIN
    printText(screenOr(target), textOf(text), *font, *x, *y, *ink, *back);
    return 0;
    PLX_GUARD_END(kBadArgument)
}

int32_t PLXD_STRINGW(const char* text, const Font* font) {
    if (!allGiven(font)) return kBadArgument;
    return stringWidth(textOf(text), *font);
}

int32_t PLXD_LINEWRAP(uint8_t** target, const char* text, const Font* font, const int32_t* x, const int32_t* y,
                      const int32_t* width, const int32_t* height, const uint32_t* ink, const uint32_t* back) {
    if (!allGiven(font, x, y, width, height, ink, back)) return kBadArgument;
    PLX_GUARD_BEGIN
    lineWrap(screenOr(target), textOf(text), *font, *x, *y, *width, *height, *ink, *back);
    return 0;
    PLX_GUARD_END(kBadArgument)
}
