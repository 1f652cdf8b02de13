// png.cpp - writes the 5-6-5 framebuffer as a PNG file (our own encoder on zlib).
//
// Each channel is widened by bit replication, so white stays 0xFFFFFF and a colour drawn as
// 0xF800 shows as pure red: the file holds exactly the colours on the screen.
//
// A lesson's picture is mostly flat colour with few distinct colours, so a picture of at most
// 256 colours is written with a palette, packed 1, 2, 4 or 8 bits per pixel as its colour count
// allows, and compressed as runs (zlib's Z_RLE) without row filters: on lesson pictures this
// gives files about half the size of filtered 8-bit RGB at a fraction of the time (libpng's
// filter choice per row cost more than everything else of a headless run). A picture of more
// colours is written as 8-bit RGB, with the same compression. The file is small and simple
// enough (IHDR, PLTE, one IDAT, IEND) to be written here directly on zlib.
//
// The file is written beside the target under a temporary name and renamed over it when
// complete, so a picture that cannot be written never leaves a truncated file or destroys the
// one that was there.
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/backend.h"

namespace {

constexpr int kMaxPalette = 256;

// The picture's colours: a palette index per 5-6-5 value, or no palette when there are more
// than 256.
struct Palette {
    std::vector<uint16_t> colours;  // 5-6-5 values in order of first appearance
    std::vector<uint8_t> index;     // by 5-6-5 value; valid for the values in `colours`
    int bitDepth = 8;

    bool build(const uint16_t* pixels, size_t count) {
        std::vector<uint8_t> seen(65536, 0);
        index.assign(65536, 0);
        for (size_t i = 0; i < count; ++i) {
            uint16_t p = pixels[i];
            if (seen[p]) continue;
            if (colours.size() == kMaxPalette) return false;
            seen[p] = 1;
            index[p] = uint8_t(colours.size());
            colours.push_back(p);
        }
        size_t n = colours.size();
        bitDepth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
        return true;
    }

    // One row of indexes packed bitDepth bits a pixel, the leftmost pixel in the high bits.
    void pack(const uint16_t* source, int width, uint8_t* row) const {
        if (bitDepth == 8) {
            for (int x = 0; x < width; ++x) row[x] = index[source[x]];
            return;
        }
        int perByte = 8 / bitDepth;
        for (int x = 0; x < width; x += perByte) {
            unsigned byte = 0;
            for (int k = 0; k < perByte; ++k) {
                byte <<= bitDepth;
                if (x + k < width) byte |= index[source[x + k]];
            }
            *row++ = uint8_t(byte);
        }
    }
};

// Appends a 32-bit big-endian number.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// Appends a chunk: length, type, data, CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    put32(out, uint32_t(size));
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    put32(out, uint32_t(crc32(0, out.data() + typeAt, uInt(size + 4))));
}

// The image data: every row with filter byte 0 (none), compressed as one zlib stream of runs.
bool compressRows(const uint16_t* pixels, int width, int height, const Palette* palette,
                  std::vector<uint8_t>& compressed) {
    size_t rowBytes = palette ? (size_t(width) * palette->bitDepth + 7) / 8 : size_t(width) * 3;
    std::vector<uint8_t> row(1 + rowBytes, 0);  // row[0]: the filter byte
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return false;
    uint8_t out[1 << 16];
    bool ok = true;
    for (int y = 0; y <= height && ok; ++y) {
        bool last = y == height;
        if (!last) {
            const uint16_t* source = pixels + size_t(y) * width;
            uint8_t* bytes = row.data() + 1;
            if (palette) {
                palette->pack(source, width, bytes);
            } else {
                for (int x = 0; x < width; ++x) {
                    uint32_t c = expand565(source[x]);
                    bytes[x * 3] = uint8_t(c >> 16);
                    bytes[x * 3 + 1] = uint8_t(c >> 8);
                    bytes[x * 3 + 2] = uint8_t(c);
                }
            }
        }
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : uInt(row.size());
        int status = Z_OK;
        do {
            z.next_out = out;
            z.avail_out = sizeof out;
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR) ok = false;
            compressed.insert(compressed.end(), out, out + (sizeof out - z.avail_out));
        } while (ok && (z.avail_out == 0 || (last && status != Z_STREAM_END)));
    }
    deflateEnd(&z);
    return ok;
}

// The whole file in memory.
bool encodePng(const uint16_t* pixels, int width, int height, const Palette* palette,
               std::vector<uint8_t>& file) {
    std::vector<uint8_t> idat;
    if (!compressRows(pixels, width, height, palette, idat)) return false;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.assign(kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    put32(header, uint32_t(width));
    put32(header, uint32_t(height));
    header.push_back(uint8_t(palette ? palette->bitDepth : 8));
    header.push_back(palette ? 3 : 2);  // colour type: palette, or RGB
    header.insert(header.end(), {0, 0, 0});  // deflate, adaptive filtering, no interlace
    putChunk(file, "IHDR", header.data(), header.size());
    if (palette) {
        std::vector<uint8_t> colours;
        for (uint16_t p : palette->colours) {
            uint32_t c = expand565(p);
            colours.insert(colours.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
        putChunk(file, "PLTE", colours.data(), colours.size());
    }
    putChunk(file, "IDAT", idat.data(), idat.size());
    putChunk(file, "IEND", nullptr, 0);
    return true;
}

// A new file beside `path` for writing, with its name in `temporary`; nullptr when none can be
// created there.
FILE* createBeside(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            FILE* file = fdopen(fd, "wb");
            if (file == nullptr) {
                close(fd);
                unlink(temporary.c_str());
            }
            return file;
        }
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

bool writePng565(const std::string& path, const uint16_t* pixels, int width, int height,
                 std::string& error) {
    if (width < 1 || height < 1) {
        error = "no picture to write to " + path;
        return false;
    }
    Palette palette;
    bool paletted = palette.build(pixels, size_t(width) * size_t(height));
    std::vector<uint8_t> bytes;
    if (!encodePng(pixels, width, height, paletted ? &palette : nullptr, bytes)) {
        error = "cannot write " + path;
        return false;
    }
    std::string temporary;
    FILE* file = createBeside(path, temporary);
    if (!file) {
        error = "cannot create " + path;
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0) written = false;
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) written = false;
    if (!written) {
        error = "cannot write " + path;
        unlink(temporary.c_str());
    }
    return written;
}
