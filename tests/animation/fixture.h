// fixture.h - a headless screen, a drawing page and a recorder of presented frames.
//
// Every test runs on the headless backend: the virtual clock starts at 0, sleeps take no real
// time, input comes from timed events, and each frame the display presents is kept as a copy
// of the screen with its virtual time, so a test can look at any frame an animation showed.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "drawing/raster.h"
#include "base/settings.h"
#include "platform/display.h"

namespace plxtest {

struct Frame {
    std::vector<uint8_t> image;  // the screen with its header
    double seconds;
};

// The frames presented while it is installed.
class FrameRecorder {
public:
    FrameRecorder() { displaySetFrameHook(&FrameRecorder::hook, this); }
    ~FrameRecorder() { displaySetFrameHook(nullptr, nullptr); }
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;
    std::vector<Frame> frames;
    void clear() { frames.clear(); }

private:
    static void hook(const uint8_t* image, double seconds, void* user) {
        auto* self = static_cast<FrameRecorder*>(user);
        size_t bytes = 4 + size_t(imageWidth(image)) * imageHeight(image) * imageBytesPerPixel(image);
        self->frames.push_back(Frame{std::vector<uint8_t>(image, image + bytes), seconds});
    }
};

// An image of the screen's format, freed with the test.
class Image {
public:
    Image(int width, int height, uint32_t paper = 0xFFFFFF) : data_(createImage(width, height, 2)) {
        drawLine(data_, 0, 0, width - 1, height - 1, paper, LineKind::FilledBox);
    }
    explicit Image(const uint8_t* copyOf)
        : data_(createImage(imageWidth(copyOf), imageHeight(copyOf), imageBytesPerPixel(copyOf))) {
        std::memcpy(data_, copyOf, bytes());
    }
    ~Image() { destroyImage(data_); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    uint8_t* get() { return data_; }
    const uint8_t* get() const { return data_; }
    size_t bytes() const {
        return 4 + size_t(imageWidth(data_)) * imageHeight(data_) * imageBytesPerPixel(data_);
    }
    bool sameAs(const uint8_t* other) const { return std::memcmp(data_, other, bytes()) == 0; }

private:
    uint8_t* data_;
};

// Pixels of `image` (or a frame) differing from `other`, both of one size.
inline int countDifferences(const uint8_t* image, const uint8_t* other) {
    int n = 0;
    for (int y = 0; y < imageHeight(image); ++y)
        for (int x = 0; x < imageWidth(image); ++x) n += readPixel(image, x, y) != readPixel(other, x, y);
    return n;
}

// Whether the screen region at (x0, y0) shows the image pixel for pixel.
inline bool screenShows(const uint8_t* screen, const uint8_t* image, int x0, int y0) {
    for (int y = 0; y < imageHeight(image); ++y)
        for (int x = 0; x < imageWidth(image); ++x)
            if (readPixel(screen, x0 + x, y0 + y) != readPixel(image, x, y)) return false;
    return true;
}

inline bool hasColour(const uint8_t* image, int x, int y, uint32_t colour) {
    return readPixel(image, x, y) == to565(colour);
}

// Counts the pixels of a colour in the box (x0, y0) - (x1, y1), ends included.
inline int countColour(const uint8_t* image, uint32_t colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += hasColour(image, x, y, colour);
    return n;
}

// Starts every test on a fresh headless screen of 640 x 480 with the default settings.
class Headless : public ::testing::Test {
protected:
    void SetUp() override { start(""); }

    void start(const std::string& events, int width = 640, int height = 480) {
        resetSettingsDefaults();
        std::string error;
        ASSERT_TRUE(displayResetHeadless(events, error)) << error;
        ASSERT_TRUE(displayOpen(width, height));
    }
    static uint8_t* screen() { return displayScreen(); }
    static double now() { return displayTimer(); }
};

inline Point pt(double x, double y, uint32_t colour = 0, int16_t width = 8, int16_t shape = 0) {
    return Point{x, y, colour, width, shape};
}
inline Line ln(double x, double y, double dx, double dy, uint32_t colour = 0, int16_t style = -1,
               int16_t width = 1) {
    return Line{x, y, dx, dy, colour, style, width};
}
inline Line pen(uint32_t colour, int16_t width = 1, int16_t style = -1) {
    return Line{0, 0, 0, 0, colour, style, width};
}

}  // namespace plxtest
