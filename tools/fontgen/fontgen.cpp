// fontgen.cpp - makes the built-in resources of Plexida: the twelve bitmap fonts, the logo and
// the application icon.
//
// Usage: fontgen RESOURCE_DIR [PREVIEW_DIR] [FONT_DIR]
//   Writes into RESOURCE_DIR the font files (fonts/sans12.fnt ... fonts/greek64.fnt), the logo
//   (images/logo16.img) and the icon (images/appIcon.img); the build embeds those files in the
//   library (resources/resources.cpp). With PREVIEW_DIR it also writes a PNG of every font's
//   glyph table, of the logo and of the icon, for looking at.
//   FONT_DIR defaults to /usr/share/fonts/truetype/dejavu.
//
// Fonts: DejaVu Sans rendered by FreeType as hinted 1-bit glyphs. The cell height is the font
// size; every glyph is a 1-bit image buffer of its advance width and the cell height. The sans
// family follows Windows-1252 (codes 0-31, 127 and the unassigned codes are an empty box); the
// greek family is the same with the Greek letters in the Latin letters' places as in the
// classic symbol-font layout (a alpha, b beta, ..., f phi, j straight phi, q theta, w omega).
//
// Font file: 256 little-endian 32-bit end offsets counted from the start of the file (so the
// first glyph starts at 1024), then the glyphs one after another.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kSizes[6] = {12, 16, 24, 32, 40, 64};

// ---- Code pages ----------------------------------------------------------------------------

// Unicode of each Windows-1252 byte; 0 marks a code drawn as the empty box.
uint32_t cp1252(int c) {
    static const uint16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    if (c < 32 || c == 127) return 0;
    if (c >= 0x80 && c < 0xA0) return high[c - 0x80];
    return uint32_t(c);
}

// The symbol-font layout: Greek letters in the Latin letters' places.
uint32_t greekLetter(int c) {
    static const uint16_t upper[26] = {
        0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1,  // A-J
        0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4,  // K-T
        0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396,                                  // U-Z
    };
    static const uint16_t lower[26] = {
        0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5,  // a-j
        0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4,  // k-t
        0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,                                  // u-z
    };
    if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
    if (c >= 'a' && c <= 'z') return lower[c - 'a'];
    return cp1252(c);
}

// ---- Glyphs --------------------------------------------------------------------------------

struct Glyph {
    int width = 0, height = 0;
    std::vector<uint8_t> ink;  // width x height, 1 = ink
};

struct FaceSize {
    int height, ppem, baseline, capHeight;
};

FaceSize faceSize(FT_Face face, int height) {
    FaceSize fs;
    fs.height = height;
    // DejaVu's ascent and descent together are about 1.164 em: fit them in the cell.
    fs.ppem = int(std::lround(height / 1.164));
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(fs.ppem));
    int descent = int(std::lround(0.236 * fs.ppem));
    fs.baseline = height - std::max(descent, 1);
    fs.capHeight = int(std::lround(0.729 * fs.ppem));
    return fs;
}

Glyph emptyBox(const FaceSize& fs) {
    Glyph g;
    g.height = fs.height;
    g.width = std::max(4, int(std::lround(0.6 * fs.ppem)));
    g.ink.assign(size_t(g.width * g.height), 0);
    int x0 = 1, x1 = g.width - 2, y0 = fs.baseline - fs.capHeight, y1 = fs.baseline - 1;
    for (int x = x0; x <= x1; ++x) g.ink[size_t(y0 * g.width + x)] = g.ink[size_t(y1 * g.width + x)] = 1;
    for (int y = y0; y <= y1; ++y) g.ink[size_t(y * g.width + x0)] = g.ink[size_t(y * g.width + x1)] = 1;
    return g;
}

Glyph renderGlyph(FT_Face face, const FaceSize& fs, uint32_t code) {
    if (code == 0 || code == 0xA0) code = code ? ' ' : 0;
    if (code == 0) return emptyBox(fs);
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) return emptyBox(fs);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        return emptyBox(fs);
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    int advance = int((slot->advance.x + 32) >> 6);
    int shift = std::max(0, -slot->bitmap_left);  // ink left of the pen moves into the cell
    Glyph g;
    g.height = fs.height;
    g.width = std::max({advance + shift, slot->bitmap_left + shift + int(bm.width), 1});
    g.ink.assign(size_t(g.width * g.height), 0);
    for (unsigned row = 0; row < bm.rows; ++row) {
        int y = fs.baseline - slot->bitmap_top + int(row);
        if (y < 0 || y >= g.height) continue;  // clipped to the cell
        const uint8_t* src = bm.buffer + int(row) * bm.pitch;
        for (unsigned col = 0; col < bm.width; ++col) {
            if (!((src[col >> 3] >> (7 - (col & 7))) & 1)) continue;
            int x = slot->bitmap_left + shift + int(col);
            if (x >= 0 && x < g.width) g.ink[size_t(y * g.width + x)] = 1;
        }
    }
    return g;
}

// One glyph in the 1-bit image-buffer layout.
void appendGlyph(Bytes& out, const Glyph& g) {
    uint16_t word = uint16_t((g.width << 3) | 1);
    out.push_back(uint8_t(word));
    out.push_back(uint8_t(word >> 8));
    out.push_back(uint8_t(g.height));
    out.push_back(uint8_t(g.height >> 8));
    int rowBytes = (g.width + 7) / 8;
    for (int y = 0; y < g.height; ++y)
        for (int b = 0; b < rowBytes; ++b) {
            uint8_t byte = 0;
            for (int k = 0; k < 8; ++k) {
                int x = b * 8 + k;
                if (x < g.width && g.ink[size_t(y * g.width + x)]) byte |= uint8_t(0x80 >> k);
            }
            out.push_back(byte);
        }
}

Bytes fontFile(const std::vector<Glyph>& glyphs) {
    Bytes data, file(1024, 0);
    for (int c = 0; c < 256; ++c) {
        appendGlyph(data, glyphs[size_t(c)]);
        uint32_t end = uint32_t(data.size() + 1024);
        for (int k = 0; k < 4; ++k) file[size_t(c * 4 + k)] = uint8_t(end >> (8 * k));
    }
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// ---- Pictures ------------------------------------------------------------------------------

struct Canvas {
    int width, height;
    std::vector<double> r, g, b;  // 0..1 per channel

    Canvas(int w, int h, uint32_t fill) : width(w), height(h), r(size_t(w * h)), g(size_t(w * h)), b(size_t(w * h)) {
        for (size_t i = 0; i < r.size(); ++i) set(i, fill, 1);
    }
    void set(size_t i, uint32_t colour, double cover) {
        r[i] = r[i] * (1 - cover) + ((colour >> 16) & 255) / 255.0 * cover;
        g[i] = g[i] * (1 - cover) + ((colour >> 8) & 255) / 255.0 * cover;
        b[i] = b[i] * (1 - cover) + (colour & 255) / 255.0 * cover;
    }
    // Paints a shape given by its inside test, sampled 8 x 8 times per pixel.
    void paint(const std::function<bool(double, double)>& inside, uint32_t colour) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 8; ++sy)
                    for (int sx = 0; sx < 8; ++sx) hits += inside(x + (sx + 0.5) / 8, y + (sy + 0.5) / 8);
                if (hits) set(size_t(y * width + x), colour, hits / 64.0);
            }
    }
    uint32_t pixel(int x, int y) const {
        size_t i = size_t(y * width + x);
        auto q = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        return (q(r[i]) << 16) | (q(g[i]) << 8) | q(b[i]);
    }
};

double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay, t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

auto strokeShape(double ax, double ay, double bx, double by, double width) {
    return [=](double x, double y) { return segmentDistance(x, y, ax, ay, bx, by) <= width / 2; };
}

auto ringShape(double cx, double cy, double radius, double width) {
    return [=](double x, double y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) <= width / 2; };
}

auto discShape(double cx, double cy, double radius) {
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) <= radius; };
}

// Writes text with anti-aliased FreeType glyphs, the baseline at y.
void drawText(Canvas& canvas, FT_Face face, int ppem, double x, int y, const char* text, uint32_t colour) {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem));
    int pen = int(std::lround(x));
    for (const char* p = text; *p; ++p) {
        if (FT_Load_Char(face, FT_ULong(uint8_t(*p)), FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        for (unsigned row = 0; row < slot->bitmap.rows; ++row)
            for (unsigned col = 0; col < slot->bitmap.width; ++col) {
                int px = pen + slot->bitmap_left + int(col), py = y - slot->bitmap_top + int(row);
                if (px < 0 || py < 0 || px >= canvas.width || py >= canvas.height) continue;
                uint8_t cover = slot->bitmap.buffer[int(row) * slot->bitmap.pitch + int(col)];
                if (cover) canvas.set(size_t(py * canvas.width + px), colour, cover / 255.0);
            }
        pen += int((slot->advance.x + 32) >> 6);
    }
}

int textWidth(FT_Face face, int ppem, const char* text) {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem));
    int w = 0;
    for (const char* p = text; *p; ++p)
        if (FT_Load_Char(face, FT_ULong(uint8_t(*p)), FT_LOAD_DEFAULT) == 0) w += int((face->glyph->advance.x + 32) >> 6);
    return w;
}

// A pair of compasses: hinge at (hx, hy), needle and pencil legs down to the two feet.
void drawCompass(Canvas& c, double hx, double hy, double lx, double ly, double rx, double ry, double scale,
                 uint32_t metal, uint32_t lead) {
    c.paint(strokeShape(hx, hy - 3 * scale, hx, hy, 2.2 * scale), metal);                  // handle
    c.paint(strokeShape(hx, hy, lx, ly, 2.4 * scale), metal);                              // needle leg
    c.paint(strokeShape(hx, hy, rx - (rx - hx) * 0.18, ry - (ry - hy) * 0.18, 2.4 * scale), metal);
    c.paint(strokeShape(rx - (rx - hx) * 0.2, ry - (ry - hy) * 0.2, rx, ry, 1.6 * scale), lead);  // pencil tip
    c.paint(discShape(hx, hy, 2.0 * scale), metal);
}

// The logo: 215 x 60, a compass drawing an arc beside the name.
Canvas makeLogo(FT_Face bold, FT_Face regular) {
    const uint32_t paper = 0x1D3557, ink = 0xF1FAEE, accent = 0xE9C46A, metal = 0xA8DADC;
    Canvas c(215, 60, paper);
    c.paint([](double x, double y) { return x < 1 || y < 1 || x > 214 || y > 59; }, accent);  // frame
    // The circle being drawn, the compass over it: needle at the centre, pencil on the rim.
    c.paint(ringShape(27, 40, 16, 1.8), accent);
    c.paint(strokeShape(27, 40, 43, 40, 1.0), 0x457B9D);  // the radius
    drawCompass(c, 35, 7, 27, 40, 43, 40, 1.3, metal, ink);
    const char* name = "Plexida";
    int w = textWidth(bold, 30, name);
    int x = 62 + (215 - 62 - 6 - w) / 2;
    drawText(c, bold, 30, x, 36, name, ink);
    const char* line = "geometry lessons";
    int w2 = textWidth(regular, 11, line);
    drawText(c, regular, 11, 62 + (215 - 62 - 6 - w2) / 2, 51, line, metal);
    return c;
}

// The icon: 32 x 32, a compass over a circle on a rounded white tile; the corners outside the
// tile hold the mask colour 0xFF00FF.
Canvas makeIcon() {
    Canvas c(32, 32, 0xFF00FF);
    auto tile = [](double x, double y) {
        double dx = std::max({3.5 - x, x - 28.5, 0.0}), dy = std::max({3.5 - y, y - 28.5, 0.0});
        return std::hypot(dx, dy) <= 3.5;
    };
    // The tile is painted hard-edged so that no pixel is a blend with the mask colour.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (tile(x + 0.5, y + 0.5)) c.set(size_t(y * 32 + x), 0xFDFDF8, 1);
    c.paint(ringShape(13, 20, 8.5, 2.0), 0x1D6FB8);
    drawCompass(c, 17.5, 4.5, 13, 20, 21.5, 20, 1.0, 0x3A4048, 0xC0392B);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (!tile(x + 0.5, y + 0.5)) c.set(size_t(y * 32 + x), 0xFF00FF, 1);
    return c;
}

uint16_t to565(uint32_t c) {
    return uint16_t((((c >> 16) & 255) >> 3) << 11 | (((c >> 8) & 255) >> 2) << 5 | ((c & 255) >> 3));
}

Bytes imageBuffer(const Canvas& c, int bytesPerPixel) {
    Bytes out;
    uint16_t word = uint16_t((c.width << 3) | bytesPerPixel);
    out = {uint8_t(word), uint8_t(word >> 8), uint8_t(c.height), uint8_t(c.height >> 8)};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            uint32_t p = bytesPerPixel == 2 ? to565(c.pixel(x, y)) : c.pixel(x, y);
            for (int k = 0; k < bytesPerPixel; ++k) out.push_back(uint8_t(p >> (8 * k)));
        }
    return out;
}

// ---- Output --------------------------------------------------------------------------------

bool writeFile(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool writePng(const std::string& path, int width, int height, const std::function<uint32_t(int, int)>& pixel) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixel(x, y);
            row[size_t(x) * 3] = uint8_t(p >> 16);
            row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// The glyph table of a font: 16 x 16 cells with a grid, scaled up for small sizes.
bool previewFont(const std::string& path, const std::vector<Glyph>& glyphs, int height) {
    int cellW = 0;
    for (const Glyph& g : glyphs) cellW = std::max(cellW, g.width);
    cellW += 2;
    int cellH = height + 2, scale = height <= 16 ? 3 : height <= 24 ? 2 : 1;
    int w = 16 * cellW + 1, h = 16 * cellH + 1;
    return writePng(path, w * scale, h * scale, [&](int px, int py) -> uint32_t {
        int x = px / scale, y = py / scale;
        if (x % cellW == 0 || y % cellH == 0) return 0xB0C4DE;
        int c = (y / cellH) * 16 + x / cellW, gx = x % cellW - 1, gy = y % cellH - 1;
        const Glyph& g = glyphs[size_t(c)];
        if (gx < 0 || gy < 0 || gx >= g.width || gy >= g.height) return 0xFFFFFF;
        return g.ink[size_t(gy * g.width + gx)] ? 0x000000 : 0xF2F2F2;
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fontgen RESOURCE_DIR [PREVIEW_DIR] [FONT_DIR]\n");
        return 2;
    }
    std::string out = argv[1], preview = argc > 2 ? argv[2] : "",
                fontDir = argc > 3 ? argv[3] : "/usr/share/fonts/truetype/dejavu";
    FT_Library ft;
    FT_Face face, bold;
    if (FT_Init_FreeType(&ft) || FT_New_Face(ft, (fontDir + "/DejaVuSans.ttf").c_str(), 0, &face) ||
        FT_New_Face(ft, (fontDir + "/DejaVuSans-Bold.ttf").c_str(), 0, &bold)) {
        std::fprintf(stderr, "fontgen: cannot load DejaVu Sans from %s\n", fontDir.c_str());
        return 1;
    }
    // The folders the files go to (a fresh preview folder, or a fresh copy of resources/).
    std::error_code made;
    for (const std::string& dir : {out + "/fonts", out + "/images", preview})
        if (!dir.empty()) std::filesystem::create_directories(dir, made);
    bool ok = true;
    for (int family = 0; family < 2; ++family)
        for (int size : kSizes) {
            std::string name = (family ? "greek" : "sans") + std::to_string(size);
            FaceSize fs = faceSize(face, size);
            std::vector<Glyph> glyphs;
            for (int c = 0; c < 256; ++c) glyphs.push_back(renderGlyph(face, fs, family ? greekLetter(c) : cp1252(c)));
            Bytes file = fontFile(glyphs);
            ok &= writeFile(out + "/fonts/" + name + ".fnt", file);
            if (!preview.empty()) ok &= previewFont(preview + "/" + name + ".png", glyphs, size);
        }
    Canvas logo = makeLogo(bold, face), icon = makeIcon();
    Bytes logoBytes = imageBuffer(logo, 2), iconBytes = imageBuffer(icon, 4);
    ok &= writeFile(out + "/images/logo16.img", logoBytes);
    ok &= writeFile(out + "/images/appIcon.img", iconBytes);
    if (!preview.empty()) {
        // The logo as the screen shows it (through 5-6-5), the icon eight times enlarged.
        auto from565 = [](uint32_t p) {
            uint16_t v = to565(p);
            uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
            return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
        };
        ok &= writePng(preview + "/logo16.png", 215 * 3, 60 * 3, [&](int x, int y) { return from565(logo.pixel(x / 3, y / 3)); });
        ok &= writePng(preview + "/appIcon.png", 256, 256, [&](int x, int y) { return icon.pixel(x / 8, y / 8); });
    }
    FT_Done_Face(face);
    FT_Done_Face(bold);
    FT_Done_FreeType(ft);
    if (!ok) std::fprintf(stderr, "fontgen: could not write every file\n");
    return ok ? 0 : 1;
}
