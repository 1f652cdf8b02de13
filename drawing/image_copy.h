// image_copy.h - a copy of a whole image and of what was drawn on it, to put back later.
//
// The copy holds the image's bytes, header included, and the figure of the page (figure.h) when
// the image copied was the page. It is taken on demand; the buffer is kept between takes while
// the image's size stays the same (an INTERACTION takes one every pass and allocates once).
// Restoring onto an image of the same size is a plain copy; onto an image of another size (the
// page replaced by WINDOW since) what fits comes back at (0, 0). Copies exist only of images of
// 1, 2 or 4 bytes per pixel; otherwise nothing is taken and restoring does nothing.
//
// An image of one colour throughout (a fresh page) is kept as its header and that pixel value
// alone, without a buffer: the copy of a new page, which is most often put back never or once,
// then costs nothing but the look at its pixels. image() makes the buffer when asked. A buffer
// given back (release, a copy destroyed) is kept for the next copy of the same size, so that
// the backups of one animation after another use the same memory.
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

    bool valid() const { return copy_ != nullptr || plain_; }
    // The copy as an image (made now for a copy of one colour); nullptr when there is none or
    // memory runs out. Drawing on it changes the copy.
    uint8_t* image();
    // The copied image's header (imageWidth, imageHeight, imageBytesPerPixel read it), nullptr
    // when there is no copy.
    const uint8_t* header() const { return copy_ != nullptr ? copy_ : plain_ ? plainHeader_ : nullptr; }
    size_t bytes() const { return bytes_; }
    // What was drawn on the image copied (empty when it was not the recorded page).
    const FigureView& figure() const { return figure_; }

private:
    void dropBuffer();

    uint8_t* copy_ = nullptr;
    size_t bytes_ = 0;            // of the image copied, header included
    bool plain_ = false;          // one colour: no buffer, the header and the pixel below
    uint8_t plainHeader_[4] = {};
    uint32_t plainPixel_ = 0;
    FigureView figure_;
};
