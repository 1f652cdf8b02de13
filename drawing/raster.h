// raster.h - the raster operations every drawing goes through.
//
// A target is an image buffer (`uint8_t*`), or nullptr for the screen (the framebuffer of
// platform/display.h; nothing is drawn while no window is open). An image buffer is a 4-byte
// header - u16 (width << 3) | bytes per pixel, u16 height, both little-endian - followed by the
// rows top to bottom without padding. Pixels are 1 byte (a palette index: the low byte of a
// colour), 2 bytes (5-6-5, see to565) or 4 bytes (0x00RRGGBB).
//
// Coordinates are pixels, x right, y down, passed as doubles; pixel (i, j) is centred on the
// integer point (i, j), so a coordinate v falls in pixel pixelIndex(v) = floor(v + 0.5). This is
// the one rounding rule of the drawing layer. Angles are radians, counter-clockwise as seen on
// the screen (angle a points along (cos a, -sin a)). Colours are 0x00RRGGBB (bits 24-31 are
// ignored) converted to the target's pixel format.
//
// Every operation clips to its target silently. Non-finite coordinates (NaN, infinities) and
// coordinates beyond +-1e250 draw nothing; huge but finite shapes are clipped before any loop,
// so their cost depends on the target's size, never on the shape's.
//
// Ownership: createImage / copyRegion return a buffer the caller frees with destroyImage.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Image buffers -------------------------------------------------------------------------

constexpr int kImageHeaderBytes = 4;
constexpr int kMaxImageWidth = 8191;        // 13 bits of width in the header
constexpr int kMaxImageHeight = 65535;      // 16 bits of height
constexpr size_t kMaxImageBytes = 64u << 20; // a larger request is refused as unreasonable
constexpr uint32_t kMaskColour = 0xFF00FF;  // skipped by transparent and alpha blits (2 and 4 bytes)
constexpr uint16_t kMaskPixel565 = 0xF81F;  // kMaskColour at 2 bytes per pixel; 0 at 1 byte

// Header fields. The pointer must address at least the 4 header bytes.
int imageWidth(const uint8_t* image);
int imageHeight(const uint8_t* image);
int imageBytesPerPixel(const uint8_t* image);
void writeImageHeader(uint8_t* image, int width, int height, int bytesPerPixel);
// Total bytes (header included) of an image of that size, or 0 when the size is refused:
// width outside 1..kMaxImageWidth, height outside 1..kMaxImageHeight, bytes per pixel not 1,
// 2 or 4, or more than kMaxImageBytes in all.
size_t imageByteSize(int width, int height, int bytesPerPixel);
// Total bytes (header included) of an existing image; 0 for a header no image can have.
inline size_t imageByteSize(const uint8_t* image) {
    return imageByteSize(imageWidth(image), imageHeight(image), imageBytesPerPixel(image));
}
// The first pixel byte of row y (no check on y).
inline uint8_t* imageRow(uint8_t* image, int y) {
    return image + kImageHeaderBytes + size_t(y) * size_t(imageWidth(image)) * size_t(imageBytesPerPixel(image));
}
inline const uint8_t* imageRow(const uint8_t* image, int y) {
    return image + kImageHeaderBytes + size_t(y) * size_t(imageWidth(image)) * size_t(imageBytesPerPixel(image));
}

// Fills n pixels from p with one pixel value of the given size (1, 2 or 4 bytes; the value's
// low bytes, as pixelValue gives it).
void fillPixels(uint8_t* p, size_t n, uint32_t value, int bytesPerPixel);

// A new image filled with the mask colour of its format; nullptr when the size is refused or
// memory runs out. Without bytesPerPixel it takes the screen's format (2 bytes per pixel).
uint8_t* createImage(int width, int height, int bytesPerPixel = 2);
// The same filled with a colour of the caller's instead.
uint8_t* createFilledImage(int width, int height, int bytesPerPixel, uint32_t colour);
// Frees an image made by createImage or copyRegion and sets the pointer to nullptr.
void destroyImage(uint8_t*& image);

// ---- Targets and colours --------------------------------------------------------------------

struct TargetInfo {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;  // the screen: (bits per pixel + 7) / 8; all 0 when there is no window
};

// Width, height and bytes per pixel of a target (nullptr: the screen).
TargetInfo targetInfo(const uint8_t* target);
// 0xFF00FF for targets of 2 or more bytes per pixel, else 0.
uint32_t targetMaskColour(const uint8_t* target);
// 24-bit colour to a 5-6-5 pixel: ((R >> 3) << 11) | ((G >> 2) << 5) | (B >> 3).
uint16_t to565(uint32_t colour);
// The pixel value a colour has at the given bytes per pixel: the low byte, to565, or the colour
// itself (bits 24-31 cleared).
uint32_t pixelValue(uint32_t colour, int bytesPerPixel);
// The font size (12, 16, 24, 32, 40 or 64) used for a requested text size.
int pickFontSize(int32_t size);

// The rounding rule: the pixel a coordinate falls in, saturated to +-2^30 (NaN gives 2^30, far
// outside every target). Safe for any double.
int pixelIndex(double v);

// ---- Raster operations ----------------------------------------------------------------------

enum class LineKind {
    Segment,    // from (x1, y1) to (x2, y2), both end pixels included
    Box,        // outline of the rectangle with those corners
    FilledBox,  // the rectangle filled (the style plays no part)
};

// Style bits are used from bit 15 downward, one per pixel step, repeating; 0xFFFF is solid, a
// clear bit leaves its pixel untouched. A box's outline runs the pattern once round from
// (x1, y1): along y1, down x2, back along y2, up x1.
void drawLine(uint8_t* target, double x1, double y1, double x2, double y2, uint32_t colour,
              LineKind kind = LineKind::Segment, uint16_t style = 0xFFFF);

// A plus sign: the solid segments (x - h, y) to (x + h, y) and (x, y - h) to (x, y + h), the
// same pixels as drawLine draws for them, with the set-up done once.
void drawPlus(uint8_t* target, double x, double y, double h, uint32_t colour);

constexpr double kFullTurn = 6.283185307179586;

// A one-pixel circle, or the arc from startAngle to endAngle (counter-clockwise on screen,
// through angle 0 when endAngle < startAngle; a sweep of 2*pi or more is the whole circle). An
// arc holds the pixels of the whole circle whose centres lie within its angles. filled gives the
// disc, or the sector of the arc; a disc covers exactly its outline and everything inside it.
// A radius below 0 draws nothing; radius 0 is the centre pixel.
void drawCircle(uint8_t* target, double cx, double cy, double radius, uint32_t colour,
                double startAngle = 0, double endAngle = kFullTurn, bool filled = false);

void drawPixel(uint8_t* target, double x, double y, uint32_t colour);
// The raw pixel value at (x, y) in the target's format; 0 outside the target.
uint32_t readPixel(const uint8_t* target, int x, int y);

// Fills the 4-connected area round (x, y) up to pixels of the fill colour (those pixels stop
// the fill; every other value is replaced). A seed outside the target, or on a pixel of the
// fill colour already, changes nothing.
void floodFill(uint8_t* target, double x, double y, uint32_t colour);

// The rectangle from (x1, y1) to (x2, y2), corners included in either order, copied into a new
// image of the target's format. Parts outside the target hold the mask colour, so blitting the
// copy back at its corner restores exactly what was visible. nullptr when the size is refused
// or there is no window.
uint8_t* copyRegion(const uint8_t* target, double x1, double y1, double x2, double y2);
// The same into an existing image, whose header is rewritten with the rectangle's size: done
// only when the image has the target's format and at least that many pixels (as its current
// header says); returns whether it was done.
bool copyRegionInto(const uint8_t* target, double x1, double y1, double x2, double y2,
                    uint8_t* image);

enum class BlitMode {
    Copy,         // every pixel
    Transparent,  // pixels of the mask colour are skipped
    Alpha,        // mask pixels skipped, the others blended with the opacity (0 none, 255 whole)
};

// Draws the image with its top-left pixel at (x, y). The image must have the target's bytes per
// pixel, else nothing is drawn. At 1 byte per pixel (palette indexes) alpha blending copies the
// pixel when the opacity is 128 or more and leaves the target otherwise.
void blit(uint8_t* target, double x, double y, const uint8_t* image, BlitMode mode = BlitMode::Copy,
          int opacity = 255);
