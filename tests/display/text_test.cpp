// text_test.cpp - PLX_INIT, the built-in fonts, font files, and drawing, measuring and
// wrapping text.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "drawing/fonts.h"
#include "drawing/raster.h"
#include "base/settings.h"
#include "drawing/text.h"
#include "pictures.h"
#include "plexida.h"
#include "resources/resources.h"

using Rows = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

namespace {

// A font in the file layout: every glyph `width` x `height` of solid ink (byte 0 and byte 'x'
// may differ), so that widths and positions are easy to predict.
Bytes fontBytes(int width, int height, int wideX = 0) {
    Bytes data, file(1024);
    for (int c = 0; c < 256; ++c) {
        int w = c == 'x' && wideX ? wideX : width;
        uint16_t word = uint16_t(w << 3 | 1);
        Bytes glyph = {uint8_t(word), uint8_t(word >> 8), uint8_t(height), 0};
        int rowBytes = (w + 7) / 8;
        for (int y = 0; y < height; ++y)
            for (int b = 0; b < rowBytes; ++b) glyph.push_back(b == rowBytes - 1 && w % 8 ? uint8_t(0xFF << (8 - w % 8)) : 0xFF);
        data.insert(data.end(), glyph.begin(), glyph.end());
        uint32_t end = uint32_t(data.size() + 1024);
        std::memcpy(&file[size_t(c) * 4], &end, 4);
    }
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

void setOffset(Bytes& file, int c, int32_t value) { std::memcpy(&file[size_t(c) * 4], &value, 4); }

std::string writeTemp(const std::string& name, const Bytes& bytes) {
    std::string path = std::string(PLX_BINARY_DIR) + "/display_test_" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

struct TestFont {
    Font font{};
    explicit TestFont(const Bytes& bytes) { loadFontBytes(bytes.data(), bytes.size(), font); }
    ~TestFont() { freeFont(font); }
};

}  // namespace

// ---- PLX_INIT and the built-in resources ---------------------------------------------------

TEST(Init, RestoresDefaultsEveryTimeAndLoadsResourcesOnce) {
    EXPECT_EQ(PLX_INIT(), 0);
    const uint8_t* glyphs = fontSet().sans[0].glyphData;
    const uint8_t* logo = settings.logoImage;
    const void* icon = settings.iconHandle;
    ASSERT_NE(glyphs, nullptr);
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(settings.instanceHandle, nullptr);

    settings.stepPause = 100;
    settings.paperColour = 0x123456;
    settings.frameMillis = 7;
    settings.textFrom = 0x00100020;
    settings.textTo = 0x00300040;
    EXPECT_EQ(PLX_INIT(), 0);
    EXPECT_EQ(settings.stepPause, 2000);
    EXPECT_EQ(settings.paperColour, 0xFFFFFFu);
    EXPECT_EQ(settings.frameMillis, 50);
    EXPECT_FLOAT_EQ(settings.frameSeconds, 0.05f);
    EXPECT_EQ(settings.textFrom, 0x00100020);  // the text box is not reset
    EXPECT_EQ(settings.textTo, 0x00300040);
    EXPECT_EQ(fontSet().sans[0].glyphData, glyphs) << "fonts are not loaded again";
    EXPECT_EQ(settings.logoImage, logo);
    EXPECT_EQ(settings.iconHandle, icon);
    settings.textFrom = settings.textTo = 0;
}

TEST(Init, LogoAndIconAreImageBuffers) {
    PLX_INIT();
    const uint8_t* logo = settings.logoImage;
    EXPECT_EQ(logo[0] | logo[1] << 8, 0x06BA);
    EXPECT_EQ(logo[2] | logo[3] << 8, 60);
    EXPECT_EQ(findResource("myBMP", "logo16").size, 25804u);
    // The logo blits onto a 16-bit page as it is.
    TestImage page(215, 60);
    blit(page, 0, 0, logo, BlitMode::Copy);
    EXPECT_EQ(std::memcmp(imageRow(page, 0), logo + 4, 215 * 60 * 2), 0);

    auto* icon = static_cast<const uint8_t*>(settings.iconHandle);
    EXPECT_EQ(imageWidth(icon), 32);
    EXPECT_EQ(imageHeight(icon), 32);
    EXPECT_EQ(imageBytesPerPixel(icon), 4);
    EXPECT_EQ(findResource("myIcon", "appIcon").size, 4u + 32 * 32 * 4);
    EXPECT_EQ(findResource("myFont", "sans13").bytes, nullptr);
}

TEST(Fonts, TwelveFontsOfTheirHeights) {
    PLX_INIT();
    for (bool greek : {false, true})
        for (int size : kFontSizes) {
            const Font& font = builtinFont(greek, size);
            ASSERT_EQ(font.offsetCount, 256) << greek << size;
            EXPECT_EQ(fontLineHeight(font), size);
            for (int c = 0; c < 256; ++c) {
                const uint8_t* glyph = fontGlyph(font, uint8_t(c));
                ASSERT_NE(glyph, nullptr) << size << " code " << c;
                EXPECT_EQ(imageHeight(glyph), size) << size << " code " << c;
                EXPECT_GT(imageWidth(glyph), 0) << size << " code " << c;
            }
        }
    EXPECT_EQ(&builtinFont(false, 0), &builtinFont(false, 16));  // other sizes are picked
    EXPECT_EQ(&builtinFont(true, 50), &builtinFont(true, 64));
}

namespace {

// The glyph's bytes, to compare glyphs.
Bytes glyphBytes(const Font& font, int c) {
    int64_t start = c ? font.offsets[c - 1] : 0;
    return Bytes(font.glyphData + start, font.glyphData + font.offsets[c]);
}

int inkCount(const Font& font, int c) {
    TestImage img(80, 70);
    printText(img, std::string(1, char(c)), font, 0, 0, 0x000001, kMaskColour);
    return countPixels(img, 0x000001);
}

}  // namespace

TEST(Fonts, LayoutsOfTheTwoFamilies) {
    PLX_INIT();
    for (int size : kFontSizes) {
        const Font& sans = builtinFont(false, size);
        const Font& greek = builtinFont(true, size);
        // Control codes are one empty box; the degree sign and the letters have ink, the space none.
        for (int c = 1; c < 32; ++c) EXPECT_EQ(glyphBytes(sans, c), glyphBytes(sans, 0)) << c;
        EXPECT_GT(inkCount(sans, 0), 4);
        EXPECT_GT(inkCount(sans, 176), 2);
        EXPECT_GT(inkCount(sans, 'A'), 4);
        EXPECT_EQ(inkCount(sans, ' '), 0);
        EXPECT_GT(glyphWidth(sans, ' '), 0);
        // Greek letters stand where the Latin ones are; digits and signs are shared.
        for (int c : {'a', 'b', 'f', 'p', 'q', 'w', 'D', 'G', 'W'}) {
            EXPECT_NE(glyphBytes(greek, c), glyphBytes(sans, c)) << size << " " << char(c);
            EXPECT_GT(inkCount(greek, c), 3);
        }
        for (int c : {int('0'), int('7'), int('='), int('.'), 176}) EXPECT_EQ(glyphBytes(greek, c), glyphBytes(sans, c)) << c;
    }
    // The same letter of two sizes differs: the glyph height follows the size.
    EXPECT_LT(inkCount(builtinFont(false, 12), 'W'), inkCount(builtinFont(false, 64), 'W'));
}

TEST(Fonts, CommittedFontFilesMatchTheBuiltInFonts) {
    PLX_INIT();
    Font loaded{};
    std::string path = std::string(PLX_SOURCE_DIR) + "/resources/fonts/greek24.fnt";
    ASSERT_EQ(PLXD_LOADFONT(path.c_str(), &loaded), 0);
    const Font& builtin = builtinFont(true, 24);
    ASSERT_EQ(loaded.glyphDataSize, builtin.glyphDataSize);
    EXPECT_EQ(std::memcmp(loaded.offsets, builtin.offsets, 1024), 0);
    EXPECT_EQ(std::memcmp(loaded.glyphData, builtin.glyphData, size_t(loaded.glyphDataSize)), 0);
    EXPECT_EQ(loaded.offsets[255], loaded.glyphDataSize);
    EXPECT_EQ(PLXD_FREEFONT(&loaded), 0);
    EXPECT_EQ(loaded.offsetCount, 0);
}

// ---- Font files ------------------------------------------------------------------------------

TEST(LoadFont, BadFilesGiveAnEmptyFont) {
    Bytes good = fontBytes(3, 5);
    Bytes shortData(good.begin(), good.end() - 1);
    Bytes decreasing = good;
    setOffset(decreasing, 10, 1024 + 5);
    Bytes beyond = good;
    setOffset(beyond, 255, int32_t(good.size()) + 100);
    Bytes negative = good;
    setOffset(negative, 0, -7);
    Bytes huge = good;
    for (int c = 200; c < 256; ++c) setOffset(huge, c, 0x7FFFFFFF);
    Bytes badGlyph = good;
    badGlyph[1024 + 2] = 200;  // glyph 0 claims 200 rows in its 9 bytes
    Bytes deepGlyph = good;
    deepGlyph[1024] = uint8_t(3 << 3 | 2);  // glyph 0 claims 2 bytes per pixel

    struct Case { const char* name; Bytes bytes; bool ok; };
    const Case cases[] = {
        {"good", good, true},
        {"empty file", Bytes{}, false},
        {"offsets cut short", Bytes(good.begin(), good.begin() + 1000), false},
        {"glyph data cut short", shortData, false},
        {"decreasing offsets", decreasing, false},
        {"offsets beyond the data", beyond, false},
        {"negative offset", negative, false},
        {"two gigabytes claimed", huge, false},
        {"glyph rows beyond its bytes", badGlyph, false},
        {"glyph not one bit per pixel", deepGlyph, false},
    };
    for (const Case& c : cases) {
        std::string path = writeTemp(std::string("font_") + std::to_string(&c - cases), c.bytes);
        Font font{};
        ASSERT_EQ(loadFontBytes(good.data(), good.size(), font), true);  // contents to be replaced
        int32_t result = PLXD_LOADFONT(path.c_str(), &font);
        EXPECT_EQ(result == 0, c.ok) << c.name;
        EXPECT_EQ(font.offsetCount, c.ok ? 256 : 0) << c.name;
        EXPECT_EQ(PLXD_STRINGW("abc", &font), c.ok ? 9 : 0) << c.name;
        PLXD_FREEFONT(&font);
        std::remove(path.c_str());
    }
    Font font{};
    EXPECT_NE(PLXD_LOADFONT("/nonexistent/dir/font.fnt", &font), 0);
    EXPECT_EQ(font.offsetCount, 0);
    EXPECT_NE(PLXD_LOADFONT(nullptr, &font), 0);
    EXPECT_NE(PLXD_LOADFONT(PLX_SOURCE_DIR, &font), 0);  // a directory
    // A FIFO without a writer or an endless device fails at once instead of blocking.
    std::string fifo = writeTemp("font_fifo", {}) + ".fifo";
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_NE(PLXD_LOADFONT(fifo.c_str(), &font), 0);
    std::remove(fifo.c_str());
    EXPECT_NE(PLXD_LOADFONT("/dev/zero", &font), 0);
    // Bytes beyond the glyph data are ignored.
    Bytes longer = good;
    longer.insert(longer.end(), 50, 0xEE);
    std::string path = writeTemp("font_longer", longer);
    EXPECT_EQ(PLXD_LOADFONT(path.c_str(), &font), 0);
    EXPECT_EQ(font.glyphDataSize, int32_t(good.size() - 1024));
    PLXD_FREEFONT(&font);
    std::remove(path.c_str());
}

TEST(LoadFont, AHandMadeFontRecordCannotReadPastItsData) {
    Bytes file = fontBytes(3, 5);
    int32_t offsets[256];
    for (int c = 0; c < 256; ++c) offsets[c] = int32_t(file[size_t(c) * 4] | file[size_t(c) * 4 + 1] << 8) - 1024;
    Bytes data(file.begin() + 1024, file.end());
    offsets[66] = 1 << 30;  // 'B' ends far beyond the data
    offsets[67] = -5;       // 'C' ends before it starts
    Font font{data.data(), int32_t(data.size()), offsets, 256};
    // Only A is whole: B ends beyond the data, C ends before it starts, D starts before the data.
    EXPECT_EQ(PLXD_STRINGW("ABCD", &font), 3);
    TestImage img(20, 6);
    int32_t x = 0, y = 0;
    uint32_t ink = 0x000001, back = kMaskColour;
    PLXD_PRINT(&img.image, "ABCD", &font, &x, &y, &ink, &back);
    EXPECT_EQ(countPixels(img, ink), 15);
}

// ---- Drawing text ------------------------------------------------------------------------

TEST(Text, GlyphCellsAndTransparentBackground) {
    TestFont f(fontBytes(3, 2));
    uint8_t glyph[] = {uint8_t(3 << 3 | 1), 0, 2, 0, 0b10100000, 0b01000000};  // "#.#" / ".#."
    const uint8_t* g = glyph;
    struct Case { uint32_t ink, back; Rows expected; };
    const uint32_t green = 0x00FF00;
    const Case cases[] = {
        {0x000001, kMaskColour, {".....", ".#.#.", "..#..", "....."}},  // only the ink
        {0x000001, green, {".....", ".#.#.", "..#..", "....."}},         // the cell is painted too
        {0xF800F8, green, {"#####", "##.##", "#.#.#", "#####"}},         // ink of the mask's 5-6-5 form: not drawn
    };
    for (const Case& c : cases) {
        TestImage img(5, 4);
        int32_t x = 1, y = 1;
        EXPECT_EQ(PLXD_PUTBN(&img.image, &g, &x, &y, &c.ink, &c.back), 0);
        EXPECT_EQ(picture(img, c.ink), c.expected);
        EXPECT_EQ(countPixels(img, green), c.back == green ? 3 : 0);
    }
    // One byte per pixel: the colours' low bytes, 0 being the mask.
    TestImage small(5, 4, 1);
    int32_t x = -1, y = 0;
    uint32_t ink = 0x1207, back = 0;
    PLXD_PUTBN(&small.image, &g, &x, &y, &ink, &back);
    EXPECT_EQ(picture(small, 7), (Rows{".#...", "#....", ".....", "....."}));
    EXPECT_EQ(countPixels(small, 0), 18);
    // Four bytes per pixel keep the colour as it is.
    TestImage deep(5, 4, 4);
    ink = 0x123456;
    PLXD_PUTBN(&deep.image, &g, &x, &y, &ink, &back);
    EXPECT_EQ(readPixel(deep, 1, 0), 0x123456u);
    EXPECT_EQ(readPixel(deep, 0, 0), 0u);  // the back colour 0 is painted
    // A target of three bytes per pixel is not drawn on.
    TestImage odd(5, 4);
    odd.image[0] = uint8_t(5 << 3 | 3);
    Bytes before(odd.image, odd.image + 4 + 5 * 4 * 2);
    PLXD_PUTBN(&odd.image, &g, &x, &y, &ink, &back);
    EXPECT_EQ(Bytes(odd.image, odd.image + before.size()), before);
}

TEST(Text, PrintMovesThePenByEachGlyphsWidth) {
    TestFont f(fontBytes(2, 3, 4));  // 'x' is 4 wide, everything else 2
    EXPECT_EQ(stringWidth("", f.font), 0);
    EXPECT_EQ(stringWidth("ab", f.font), 4);
    EXPECT_EQ(stringWidth("axb", f.font), 8);
    EXPECT_EQ(PLXD_STRINGW("", &f.font), 0);
    EXPECT_EQ(PLXD_STRINGW(nullptr, &f.font), 0);
    EXPECT_EQ(PLXD_STRINGW("ab", nullptr), -3) << "no font: a bad argument";

    TestImage img(12, 4);
    printText(img, "", f.font, 0, 0, 0x000001, kMaskColour);
    EXPECT_EQ(countPixels(img, 0x000001), 0);
    printText(img, "x.", f.font, 1, 1, 0x000001, kMaskColour);
    EXPECT_EQ(picture(img, 0x000001), (Rows{"............", ".######.....", ".######.....", ".######....."}));
    // Byte 0 draws glyph 0.
    TestImage zero(12, 4);
    printText(zero, std::string_view("\0\0", 2), f.font, 0, 0, 0x000001, kMaskColour);
    EXPECT_EQ(countPixels(zero, 0x000001), 2 * 2 * 3);
    // Text far off the target, and an empty font, draw nothing.
    Font empty{};
    TestImage none(12, 4);
    printText(none, "abc", f.font, 2000000000, 0, 0x000001, kMaskColour);
    printText(none, "abc", f.font, -2000000000, 0, 0x000001, kMaskColour);
    printText(none, "abc", empty, 0, 0, 0x000001, 0x00FF00);
    EXPECT_EQ(countPixels(none, 0x000001) + countPixels(none, 0x00FF00), 0);
}

// ---- Wrapping ------------------------------------------------------------------------------

TEST(Wrap, BreaksOfWrapLine) {
    TestFont f(fontBytes(2, 4));  // every glyph 2 wide
    struct Step { int result, pos, end; };  // end: one past the line's last drawn byte
    struct Case { const char* text; int limit; std::vector<Step> steps; };
    const Case cases[] = {
        // Breaks at the last space before the limit; the first byte of a line is not counted.
        {"Hello world", 10, {{' ', 6, 5}, {0, 11, 11}}},
        {"Hello world", 20, {{0, 11, 11}}},
        // A carriage return ends the line; the next starts after it.
        {"ab\rcd", 100, {{13, 3, 2}, {0, 5, 5}}},
        // Line ends count wherever they stand, the line's first byte included: a leading CR, a
        // blank line, CR LF as one end, and a lone LF.
        {"\r\r", 100, {{13, 1, 0}, {13, 2, 1}, {0, 2, 2}}},
        {"\rab", 100, {{13, 1, 0}, {0, 3, 3}}},
        {"\r\nab", 100, {{13, 2, 0}, {0, 4, 4}}},
        {"ab\r\ncd", 100, {{13, 4, 2}, {0, 6, 6}}},
        {"ab\ncd\n", 100, {{10, 3, 2}, {10, 6, 5}, {0, 6, 6}}},
        {"\n\r", 100, {{10, 1, 0}, {13, 2, 1}, {0, 2, 2}}},
        // A word longer than the limit is cut where the limit was passed.
        {"abcdefghij", 6, {{-1, 3, 3}, {-1, 6, 6}, {0, 10, 10}}},
        // Any byte <= 32 is a break.
        {"ab\tcd ef", 8, {{'\t', 3, 2}, {0, 8, 8}}},
        {"", 10, {{0, 0, 0}}},
        {"a", 0, {{0, 1, 1}}},
    };
    for (const Case& c : cases) {
        int pos = 0;
        for (const Step& s : c.steps) {
            int end = -7;
            int r = wrapLine(c.text, pos, c.limit, f.font, &end);
            EXPECT_EQ(r, s.result) << c.text;
            EXPECT_EQ(pos, s.pos) << c.text;
            EXPECT_EQ(end, s.end) << c.text;
            if (r == 0) break;
        }
    }
}

namespace {

// Which lines of the box hold ink: for each text line of height 4 from y, the ink columns of
// its first row as a string.
Rows wrapped(const char* text, int width, int height, uint32_t back = kMaskColour) {
    static const Bytes bytes = fontBytes(2, 4);
    TestFont f(bytes);
    TestImage img(40, 30);
    int32_t x = 1, y = 2, w = width, h = height;
    uint32_t ink = 0x000001;
    PLXD_LINEWRAP(&img.image, text, &f.font, &x, &y, &w, &h, &ink, &back);
    Rows p = picture(img, ink), lines;
    for (int row = 2; row + 4 <= 30; row += 4) {
        std::string line = p[size_t(row)].substr(1, size_t(std::max(width, 0)));
        if (line.find('#') != std::string::npos) lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(Wrap, LineWrapDrawsLinesThatFitInTheBox) {
    // Width 14: limit 14 - 2 = 12, so a line holds its first glyph and 6 more.
    EXPECT_EQ(wrapped("Hello world", 14, 20), (Rows{"##########....", "##########...."}));
    EXPECT_EQ(wrapped("one two three", 14, 20), (Rows{"######........", "######........", "##########...."}));
    EXPECT_EQ(wrapped("ab\rcd", 14, 20), (Rows{"####..........", "####.........."}));
    // No line end is ever drawn as the box glyph, wherever it stands.
    EXPECT_EQ(wrapped("\rab", 14, 20), (Rows{"####.........."}));
    EXPECT_EQ(wrapped("a\r\nb\nc", 14, 20), (Rows{"##............", "##............", "##............"}));
    EXPECT_TRUE(wrapped("\r\r\n\n", 14, 20).empty());
    EXPECT_TRUE(wrapped("\rab", 14, 4).empty());  // the box holds the first (blank) line only
    // A word wider than the box is cut.
    EXPECT_EQ(wrapped("abcdefghijklmnop", 14, 40).front(), "############..");
    // Only the lines that fit whole: a box 10 high holds two lines of 4.
    EXPECT_EQ(wrapped("a\rb\rc\rd", 14, 10).size(), 2u);
    EXPECT_EQ(wrapped("a\rb\rc\rd", 14, 12).size(), 3u);
    EXPECT_EQ(wrapped("a\rb\rc\rd", 14, 100).size(), 4u);
    // The first line is drawn even in a box lower than a line.
    EXPECT_EQ(wrapped("a\rb", 14, 2).size(), 1u);
    // A box too narrow for any glyph draws nothing and ends.
    EXPECT_TRUE(wrapped("abc def", 1, 2000000000).empty());
}

TEST(Wrap, BackColourFillsTheBoxUnlessItIsTheMask) {
    TestFont f(fontBytes(2, 4));
    TestImage img(10, 8);
    int32_t x = 2, y = 1, w = 5, h = 3;
    uint32_t ink = 0x000001, back = 0x00FF00;
    PLXD_LINEWRAP(&img.image, "", &f.font, &x, &y, &w, &h, &ink, &back);
    EXPECT_EQ(picture(img, back), (Rows{"..........", "..#####...", "..#####...", "..#####...", "..........",
                                        "..........", "..........", ".........."}));
    TestImage clear(10, 8);
    back = kMaskColour;
    PLXD_LINEWRAP(&clear.image, "", &f.font, &x, &y, &w, &h, &ink, &back);
    EXPECT_EQ(countPixels(clear, kMaskColour), 80);
    // An empty box fills nothing; an empty font draws nothing and returns.
    Font empty{};
    w = 0;
    back = 0x00FF00;
    PLXD_LINEWRAP(&clear.image, "abc", &empty, &x, &y, &w, &h, &ink, &back);
    EXPECT_EQ(countPixels(clear, kMaskColour), 80);
}
