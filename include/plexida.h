/*
 * plexida.h - the C interface of libplexida.
 *
 * Four families of routines: PLX_ (geometry core), PLXD_ (drawing), PLXA_ (animation) and
 * PLXS_ (constructions, menus, compiling and running scripts). Every routine takes its
 * arguments by address unless its comment says otherwise; records come back by value.
 *
 * Units: pixels, x to the right, y downward; angles in radians, counter-clockwise as seen on
 * the screen (direction angle a is the vector (cos a, -sin a)); colours 0x00RRGGBB.
 * The records below are part of the binary interface: field order and widths are fixed and
 * there are no gaps between fields.
 *
 * This header compiles as C99 and as C++.
 */
#ifndef PLEXIDA_H
#define PLEXIDA_H

#include <stdint.h>

#ifdef __cplusplus
#define PLX_EXTERN_C extern "C"
#else
#define PLX_EXTERN_C
#endif
#define PLX_API PLX_EXTERN_C __attribute__((visibility("default")))


/* A point; x == PLX_UNDEFINED marks a point that does not exist. */
typedef struct Point {
    double x, y;
    uint32_t colour;  /* 0x00RRGGBB */
    int16_t width;    /* size of its mark */
    int16_t shape;    /* kind of mark, 0 the default */
} Point;

/* An infinite line: an anchor and a direction (not normalised; its sense matters). */
typedef struct Line {
    double x, y;
    double dx, dy;
    uint32_t colour;
    int16_t style;    /* 16-bit dash mask, -1 solid */
    int16_t width;
} Line;

/* A circle, or the arc from startAngle to endAngle counter-clockwise; both 0 is the whole. */
typedef struct Circle {
    double x, y;
    double radius;
    double startAngle, endAngle;
    uint32_t colour;
    int32_t width;
} Circle;

/* The equational form y = slope * x + intercept (vertical: slope undefined, intercept = x). */
typedef struct LineEquation {
    double slope;
    double intercept;
    uint32_t colour;
    int16_t width;
    int16_t style;
} LineEquation;


/* The value in x that marks an object that does not exist. */
#define PLX_UNDEFINED 1e308

/* ==[ PLX_: geometry core ]=================================================================== */

/* ==[ PLX_INIT and PLXD_: settings, fonts and text ]=========================================== */
/*
 * A target is the address of an image-buffer pointer; a null pointer stands for the screen. An
 * image buffer is a 4-byte header (u16 width << 3 | bytes per pixel 1, 2 or 4; u16 height,
 * little-endian) followed by the rows, top to bottom, without padding.
 *
 * A bitmap font is its glyph data and 256 end offsets: glyph c occupies the bytes from
 * offsets[c - 1] (0 for c = 0) up to offsets[c]. Each glyph is an image buffer of one bit per
 * pixel (header bits 0-2 hold 1), rows of (width + 7) / 8 bytes, bit 7 of a row's first byte the
 * leftmost pixel, a set bit ink; an empty glyph has no bytes. Text is a NUL-terminated byte
 * string in Windows-1252; byte c is drawn with glyph c.
 */

/* A font and its memory. Zero-initialise one before its first PLXD_LOADFONT; PLXD_FREEFONT
 * releases it. An empty font (offsetCount 0) draws nothing and measures 0. */
typedef struct Font {
    uint8_t* glyphData;     /* the glyphs one after another */
    int32_t glyphDataSize;  /* bytes in glyphData: offsets[255] */
    int32_t* offsets;       /* 256 end offsets into glyphData, or NULL */
    int32_t offsetCount;    /* 256, or 0 when the font is empty */
} Font;

/* Restores the drawing settings' defaults; the first call also loads the built-in fonts, the
 * icon and the logo, which later calls keep. Returns 0. */
PLX_API int32_t PLX_INIT(void);
/* Reads a font file: 256 little-endian 32-bit end offsets counted from the start of the file,
 * then the glyph data. Any earlier contents of *font are released. Returns 0; a missing, short
 * or inconsistent file leaves *font empty and returns -1. */
PLX_API int32_t PLXD_LOADFONT(const char* fileName, Font* font);
/* Releases a font's memory and leaves it empty. Returns 0. */
PLX_API int32_t PLXD_FREEFONT(Font* font);
/* Draws one glyph with its top-left pixel at (*x, *y): set bits in the ink colour, clear bits in
 * the back colour. A colour equal to the target's mask colour (0xFF00FF at 2 or 4 bytes per
 * pixel, 0 at 1) is not drawn, so that back colour leaves the target showing through. Colours
 * are 0x00RRGGBB; at 1 byte per pixel their low byte is used. Returns 0. */
PLX_API int32_t PLXD_PUTBN(uint8_t** target, const uint8_t** glyph, const int32_t* x,
                           const int32_t* y, const uint32_t* ink, const uint32_t* back);
/* Draws the text from (*x, *y) (top-left of the first glyph), glyph after glyph. Returns 0. */
PLX_API int32_t PLXD_PRINT(uint8_t** target, const char* text, const Font* font, const int32_t* x,
                           const int32_t* y, const uint32_t* ink, const uint32_t* back);
/* Width of the text in pixels: the sum of its glyphs' widths. */
PLX_API int32_t PLXD_STRINGW(const char* text, const Font* font);
/* Draws the text word-wrapped into the box at (*x, *y) of *width x *height pixels: the box is
 * first filled with the back colour unless that is the mask colour; a line ends at a carriage
 * return (13) or at its last space before the box's width, a word too long for a line is cut, and
 * drawing stops at the last line that fits whole in the box. Returns 0. */
PLX_API int32_t PLXD_LINEWRAP(uint8_t** target, const char* text, const Font* font,
                              const int32_t* x, const int32_t* y, const int32_t* width,
                              const int32_t* height, const uint32_t* ink, const uint32_t* back);


/* ==[ PLXD_: strokes, marks, fills and instruments ]============================================ */

/* ==[ PLXA_: animation ]======================================================================= */

/* ==[ PLXS_: menus and constructions ]========================================================= */

/* ==[ PLXS_: compiling scripts ]============================================================== */

/* ==[ PLXS_: running scripts ]================================================================ */

#endif /* PLEXIDA_H */
