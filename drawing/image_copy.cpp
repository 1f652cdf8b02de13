// image_copy.cpp - copies of whole images and their figures.
#include "drawing/image_copy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/pages.h"
#include "drawing/raster.h"

static_assert(kImageHeaderBytes == 4, "a plain copy keeps the header in 4 bytes");

namespace {

// One buffer given back, kept for the next copy of the same size (its pages stay present).
struct SpareBuffer {
    uint8_t* data = nullptr;
    size_t bytes = 0;
    ~SpareBuffer() { giveBigBuffer(data); }
};
SpareBuffer spare;

uint8_t* obtainBuffer(size_t bytes) {
    if (spare.data != nullptr && spare.bytes == bytes) {
        uint8_t* data = spare.data;
        spare.data = nullptr;
        spare.bytes = 0;
        return data;
    }
    return static_cast<uint8_t*>(takeBigBuffer(bytes));
}

void giveBackBuffer(uint8_t* data, size_t bytes) {
    if (data == nullptr) return;
    giveBigBuffer(spare.data);  // the newer buffer is the likelier size of the next copy
    spare.data = data;
    spare.bytes = bytes;
}

// Whether every pixel of the image equals the first; reads only up to the first that differs.
bool oneColour(const uint8_t* image, uint32_t& pixel) {
    const size_t b = size_t(imageBytesPerPixel(image));
    const size_t rowBytes = size_t(imageWidth(image)) * b;
    const size_t pixelBytes = rowBytes * size_t(imageHeight(image));
    const uint8_t* p = image + kImageHeaderBytes;
    // Each byte of the first row equals the one a pixel further on, and each row the one above.
    if (std::memcmp(p, p + b, rowBytes - b) != 0) return false;
    if (std::memcmp(p, p + rowBytes, pixelBytes - rowBytes) != 0) return false;
    pixel = 0;
    std::memcpy(&pixel, p, b);  // little-endian, as fillPixels writes it
    return true;
}

}  // namespace

ImageCopy::~ImageCopy() { release(); }

void ImageCopy::dropBuffer() {
    giveBackBuffer(copy_, bytes_);
    copy_ = nullptr;
}

void ImageCopy::release() {
    dropBuffer();
    bytes_ = 0;
    plain_ = false;
    figure_.clear();
}

bool ImageCopy::take(const uint8_t* image) {
    if (image == nullptr) return false;
    const size_t bytes = imageByteSize(image);
    if (bytes == 0) return false;  // not 1, 2 or 4 bytes per pixel
    if (copy_ == nullptr || bytes != bytes_) {
        // No buffer of this size yet: a picture of one colour needs none.
        dropBuffer();
        bytes_ = 0;
        plain_ = oneColour(image, plainPixel_);
        if (plain_) {
            std::memcpy(plainHeader_, image, kImageHeaderBytes);
            bytes_ = bytes;
            figure_ = figureTake(image);
            return true;
        }
        copy_ = obtainBuffer(bytes);
        if (copy_ == nullptr) {
            release();
            return false;
        }
        bytes_ = bytes;
    }
    std::memcpy(copy_, image, bytes);
    figure_ = figureTake(image);
    return true;
}

uint8_t* ImageCopy::image() {
    if (copy_ != nullptr || !plain_) return copy_;
    copy_ = obtainBuffer(bytes_);
    if (copy_ == nullptr) {
        release();
        return nullptr;
    }
    std::memcpy(copy_, plainHeader_, kImageHeaderBytes);
    fillPixels(copy_ + kImageHeaderBytes, (bytes_ - kImageHeaderBytes) / size_t(imageBytesPerPixel(plainHeader_)),
               plainPixel_, imageBytesPerPixel(plainHeader_));
    plain_ = false;
    return copy_;
}

void ImageCopy::restore(uint8_t* image) const {
    if (image == nullptr || !valid()) return;
    const uint8_t* saved = header();
    const bool sameSize = imageByteSize(image) == bytes_ && std::memcmp(image, saved, kImageHeaderBytes) == 0;
    if (plain_) {
        // Only the pixels of the part that fits, in the copy's colour (nothing across formats).
        const int b = imageBytesPerPixel(image);
        const int w = std::min(imageWidth(image), imageWidth(saved));
        const int h = std::min(imageHeight(image), imageHeight(saved));
        if (sameSize) {
            fillPixels(image + kImageHeaderBytes, size_t(w) * size_t(h), plainPixel_, b);
        } else if (b == imageBytesPerPixel(saved)) {
            for (int y = 0; y < h; ++y) fillPixels(imageRow(image, y), size_t(w), plainPixel_, b);
        }
    } else if (sameSize) {
        std::memcpy(image, copy_, bytes_);  // a plain copy
    } else {
        blit(image, 0, 0, copy_, BlitMode::Copy);  // the image was replaced since: keep what fits
    }
    if (sameSize) {
        figureRestore(image, figure_);
    } else {
        figureAddCopy(image, figure_, imageWidth(saved), imageHeight(saved));
    }
}
