// image_copy.h - a copy of a whole image and of what was drawn on it, to put back later.
//
// The copy holds the image's bytes, header included, and the figure of the page (figure.h) when
// the image copied was the page. It is taken on demand; the buffer is kept between takes while
// the image's size stays the same (an INTERACTION takes one every pass and allocates once).
// Restoring onto an image of the same size is a plain copy; onto an image of another size (the
// page replaced by WINDOW since) what fits comes back at (0, 0). Copies exist only of images of
// 1, 2 or 4 bytes per pixel; otherwise nothing is taken and restoring does nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drawing/figure.h"

class ImageCopy {
public:
    ImageCopy() = default;
    ImageCopy(const ImageCopy&) = delete;
    ImageCopy& operator=(const ImageCopy&) = delete;
    ~ImageCopy();

    // Copies the image; false (and no copy) when there is none or memory runs out.
    bool take(const uint8_t* image);
    // Copies the saved picture back onto `image` at (0, 0), clipped to it.
    void restore(uint8_t* image) const;
    void release();

    bool valid() const { return copy_ != nullptr; }
    const uint8_t* image() const { return copy_; }
    uint8_t* image() { return copy_; }
    size_t bytes() const { return bytes_; }
    // What was drawn on the image copied (empty when it was not the recorded page).
    const FigureView& figure() const { return figure_; }

private:
    uint8_t* copy_ = nullptr;
    size_t bytes_ = 0;
    FigureView figure_;
};
