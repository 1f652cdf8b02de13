// png.cpp - writes the 5-6-5 framebuffer as an 8-bit RGB PNG file (libpng).
//
// Each channel is widened by bit replication, so white stays 0xFFFFFF and a colour drawn as
// 0xF800 shows as pure red: the file holds exactly the colours on the screen.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/backend.h"

namespace {

// libpng reports errors by long jump; this part holds no C++ objects that need destructors.
bool writeRows(FILE* file, const uint16_t* pixels, int width, int height, uint8_t* row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint16_t* source = pixels + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            uint32_t c = expand565(source[x]);
            row[x * 3] = uint8_t(c >> 16);
            row[x * 3 + 1] = uint8_t(c >> 8);
            row[x * 3 + 2] = uint8_t(c);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng565(const std::string& path, const uint16_t* pixels, int width, int height,
                 std::string& error) {
    if (width < 1 || height < 1) {
        error = "no picture to write to " + path;
        return false;
    }
    std::vector<uint8_t> row(size_t(width) * 3);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot create " + path;
        return false;
    }
    bool written = writeRows(file, pixels, width, height, row.data());
    if (std::fclose(file) != 0) written = false;
    if (!written) {
        error = "cannot write " + path;
        std::remove(path.c_str());
    }
    return written;
}
