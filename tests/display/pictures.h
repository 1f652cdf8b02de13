// pictures.h - small image fixtures for the display tests: images drawn as rows of text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/raster.h"

// An image that frees itself.
struct TestImage {
    uint8_t* image = nullptr;
    TestImage(int width, int height, int bytesPerPixel = 2) : image(createImage(width, height, bytesPerPixel)) {}
    ~TestImage() { destroyImage(image); }
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;
    operator uint8_t*() const { return image; }
};

// The image as rows of text: '#' where the pixel holds `ink` (a colour), '.' elsewhere.
inline std::vector<std::string> picture(const uint8_t* image, uint32_t ink) {
    uint32_t value = pixelValue(ink, imageBytesPerPixel(image));
    std::vector<std::string> rows;
    for (int y = 0; y < imageHeight(image); ++y) {
        std::string row;
        for (int x = 0; x < imageWidth(image); ++x) row += readPixel(image, x, y) == value ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

inline int countPixels(const uint8_t* image, uint32_t colour) {
    uint32_t value = pixelValue(colour, imageBytesPerPixel(image));
    int n = 0;
    for (int y = 0; y < imageHeight(image); ++y)
        for (int x = 0; x < imageWidth(image); ++x) n += readPixel(image, x, y) == value;
    return n;
}
