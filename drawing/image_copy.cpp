// image_copy.cpp - copies of whole images and their figures.
#include "drawing/image_copy.h"

#include <cstdlib>
#include <cstring>

#include "drawing/raster.h"

ImageCopy::~ImageCopy() { release(); }

void ImageCopy::release() {
    std::free(copy_);
    copy_ = nullptr;
    bytes_ = 0;
    figure_.clear();
}

bool ImageCopy::take(const uint8_t* image) {
    if (image == nullptr) return false;
    const size_t bytes = imageByteSize(image);
    if (bytes == 0) return false;  // not 1, 2 or 4 bytes per pixel
    if (bytes != bytes_) {
        release();
        copy_ = static_cast<uint8_t*>(std::malloc(bytes));
        if (copy_ == nullptr) return false;
        bytes_ = bytes;
    }
    std::memcpy(copy_, image, bytes);
    figure_ = figureTake(image);
    return true;
}

void ImageCopy::restore(uint8_t* image) const {
    if (copy_ == nullptr || image == nullptr) return;
    if (imageByteSize(image) == bytes_ && std::memcmp(image, copy_, kImageHeaderBytes) == 0) {
        std::memcpy(image, copy_, bytes_);  // same size: a plain copy
        figureRestore(image, figure_);
        return;
    }
    blit(image, 0, 0, copy_, BlitMode::Copy);  // the image was replaced since: keep what fits
    figureAddCopy(image, figure_, imageWidth(copy_), imageHeight(copy_));
}
