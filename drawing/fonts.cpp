// fonts.cpp - the built-in font set and reading fonts in the font file layout.
//
// Layout: 1024 bytes of 256 little-endian 32-bit end offsets counted from the start of the
// bytes, then the glyph data; glyph c occupies [offsets[c - 1], offsets[c]) once 1024 has been
// taken off every offset. A font is checked whole before it is kept; anything inconsistent
// leaves it empty.
#include "drawing/fonts.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "drawing/raster.h"
#include "base/settings.h"
#include "platform/files.h"
#include "resources/resources.h"

namespace {

constexpr int kOffsetBytes = 1024;
constexpr int64_t kMaxGlyphData = 16 << 20;  // far beyond any real font; a larger claim is refused

// A glyph of `bytes` bytes at p is an empty glyph (no bytes, or a header of height 0) or a
// 1-bit image whose rows all fit.
bool glyphFits(const uint8_t* p, int64_t bytes) {
    if (bytes == 0) return true;
    if (bytes < kImageHeaderBytes || imageBytesPerPixel(p) != 1) return false;
    int64_t rows = int64_t(imageWidth(p) + 7) / 8 * imageHeight(p);
    return kImageHeaderBytes + rows <= bytes;
}

int32_t readLe32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The end offsets of the glyphs (1024 taken off), or false when they decrease, start below
// the glyph data, or claim more than `available` bytes of it.
bool readOffsets(const uint8_t* bytes, int64_t available, int64_t (&ends)[256]) {
    int64_t previous = 0;
    for (int c = 0; c < 256; ++c) {
        ends[c] = int64_t(readLe32(bytes + 4 * c)) - kOffsetBytes;
        if (ends[c] < previous || ends[c] > available || ends[c] > kMaxGlyphData) return false;
        previous = ends[c];
    }
    return true;
}

bool glyphsFit(const uint8_t* data, const int64_t (&ends)[256]) {
    int64_t start = 0;
    for (int c = 0; c < 256; ++c) {
        if (!glyphFits(data + start, ends[c] - start)) return false;
        start = ends[c];
    }
    return true;
}

// Takes the checked offsets and a copy of the glyph data into the font.
bool keepFont(const int64_t (&ends)[256], const uint8_t* data, Font& font) {
    size_t size = size_t(ends[255]);
    font.offsets = static_cast<int32_t*>(std::malloc(256 * sizeof(int32_t)));
    font.glyphData = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (!font.offsets || !font.glyphData) {
        freeFont(font);
        return false;
    }
    for (int c = 0; c < 256; ++c) font.offsets[c] = int32_t(ends[c]);
    if (size) std::memcpy(font.glyphData, data, size);
    font.glyphDataSize = int32_t(size);
    font.offsetCount = 256;
    return true;
}

// A built-in font: checked as any other, its glyphs then read in place from the resource
// (which lives as long as the program), only the offsets copied. `font` is empty before.
bool borrowFont(const Resource& r, Font& font) {
    if (!r.bytes || r.size < size_t(kOffsetBytes)) return false;
    int64_t ends[256];
    if (!readOffsets(r.bytes, int64_t(r.size - kOffsetBytes), ends)) return false;
    if (!glyphsFit(r.bytes + kOffsetBytes, ends)) return false;
    font.offsets = static_cast<int32_t*>(std::malloc(256 * sizeof(int32_t)));
    if (!font.offsets) return false;
    for (int c = 0; c < 256; ++c) font.offsets[c] = int32_t(ends[c]);
    font.glyphData = const_cast<uint8_t*>(r.bytes + kOffsetBytes);  // only ever read
    font.glyphDataSize = int32_t(ends[255]);
    font.offsetCount = 256;
    return true;
}

}  // namespace

void freeFont(Font& font) {
    std::free(font.glyphData);
    std::free(font.offsets);
    font = Font{};
}

bool loadFontBytes(const uint8_t* bytes, size_t size, Font& font) {
    freeFont(font);
    if (!bytes || size < size_t(kOffsetBytes)) return false;
    int64_t ends[256];
    if (!readOffsets(bytes, int64_t(size - kOffsetBytes), ends)) return false;
    if (!glyphsFit(bytes + kOffsetBytes, ends)) return false;
    return keepFont(ends, bytes + kOffsetBytes, font);
}

bool loadFontFile(const char* path, Font& font) {
    freeFont(font);
    if (!path) return false;
    // A FIFO or device named as a font must not block or feed us forever.
    int fd = openRegularFile(path);
    FILE* f = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (!f) {
        if (fd >= 0) close(fd);
        return false;
    }
    // The offsets first: they say how much glyph data to read; bytes beyond it are ignored.
    std::vector<uint8_t> bytes(kOffsetBytes);
    bool ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int64_t ends[256];
    ok = ok && readOffsets(bytes.data(), kMaxGlyphData, ends);
    if (ok) {
        bytes.resize(size_t(kOffsetBytes + ends[255]));
        size_t want = size_t(ends[255]);
        ok = std::fread(bytes.data() + kOffsetBytes, 1, want, f) == want;
    }
    std::fclose(f);
    return ok && loadFontBytes(bytes.data(), bytes.size(), font);
}

namespace {

struct BuiltinFonts {
    FontSet set{};
    bool wanted = false;       // PLX_INIT has run: the fonts may be read
    bool tried[2][6] = {};     // read (or found missing) already
};

BuiltinFonts& builtins() {
    static BuiltinFonts fonts;
    return fonts;
}

// The built-in font of a family (1: greek) and size index, read from the resources the first
// time it is asked for once PLX_INIT has run: a run reads and checks only the fonts it uses.
Font& builtinSlot(int family, int index) {
    BuiltinFonts& b = builtins();
    Font& font = family ? b.set.greek[index] : b.set.sans[index];
    if (b.wanted && !b.tried[family][index]) {
        b.tried[family][index] = true;
        std::string name = (family ? "greek" : "sans") + std::to_string(kFontSizes[index]);
        borrowFont(findResource("myFont", name.c_str()), font);  // missing: stays empty
    }
    return font;
}

}  // namespace

FontSet& fontSet() {
    for (int family = 0; family < 2; ++family)
        for (int i = 0; i < 6; ++i) builtinSlot(family, i);
    return builtins().set;
}

const Font& builtinFont(bool greek, int size) {
    int index = 0;
    while (index < 6 && kFontSizes[index] != size) ++index;
    if (index == 6) {
        int picked = pickFontSize(size);
        index = 0;
        while (kFontSizes[index] != picked) ++index;
    }
    return builtinSlot(greek ? 1 : 0, index);
}

void loadBuiltinResources() {
    builtins().wanted = true;  // each font is read when first used
    // The resources live in the library itself; the "module handle" names it.
    static const char kModule[] = "plexida";
    if (!settings.iconHandle) {
        if (!settings.instanceHandle) settings.instanceHandle = kModule;
        settings.iconHandle = findResource("myIcon", "appIcon").bytes;
    }
    if (!settings.logoImage) settings.logoImage = findResource("myBMP", "logo16").bytes;
}
