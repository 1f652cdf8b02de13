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
 *
 * Rules for every routine (a routine's comment names its exceptions):
 *  - Pointers. Every pointer argument must point to a valid object unless the routine's comment
 *    says it may be NULL. A NULL where none is allowed is never followed: routines with an
 *    int32_t result return -3 (bad argument), routines that return a record return the
 *    undefined record (x = y = PLX_UNDEFINED), PLX_DISTANCE, PLX_LINEDISTANCE and
 *    PLX_LINEDISTANCEEQUAT return 0.0, PLX_ABSANGLE and PLX_ANGLE return PLX_UNDEFINED. NULL is
 *    allowed for: a target (uint8_t** target or page: NULL, or the address of a NULL pointer,
 *    is the screen); a text (const char* text: NULL is the empty text); and the arguments the
 *    comments name.
 *  - No routine keeps a caller's pointer after it returns: records, texts, images and fonts are
 *    read (or written) during the call only.
 *  - Memory. No C++ exception leaves a routine: memory that runs out gives -3 (or the undefined
 *    record), and a script run that runs out of memory ends with the run-time error 133.
 *    Memory the library hands over is released as its routine says: fonts with PLXD_FREEFONT,
 *    programs with PLXS_FREEPROGRAM, error lists with free().
 *  - Threads. The library is not thread-safe: the drawing settings, the fonts and the display
 *    are process-wide. Call it from one thread at a time (in practice: from one thread).
 *  - Images. An image buffer of width w, height h and b bytes per pixel (1, 2 or 4) is
 *    4 + w * h * b bytes: a 4-byte header, then the rows top to bottom without padding. The
 *    header holds, little-endian, the u16 value w << 3 | b (so w is at most 8191) and the u16
 *    value h. The routines trust the header: a buffer shorter than its header claims is read and
 *    written past its end.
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
/*
 * Analytic operations on points, lines and circles. Every argument is read through its address
 * and left unchanged unless it is named an output. An undefined input (x == PLX_UNDEFINED)
 * gives an undefined result: an undefined record (x = y = PLX_UNDEFINED, other fields 0), the
 * number PLX_UNDEFINED (angles), 0.0 (distances), -65536 (predicates, PLX_RECTOVER) or a count
 * of 0 (crossings). Predicates return -1 for true and 0 for false.
 */

/* Line through p1 running toward p2 (coincident points: direction (1e-6, 0)); colour of p1,
 * default line style and width. */
PLX_API Line PLX_MAKELINE(const Point* p1, const Point* p2);
/* Line through p with direction angle *a (direction of length 100); colour of p, default style
 * and width. */
PLX_API Line PLX_MAKELINEPOLAR(const Point* p, const double* a);
/* Line through p perpendicular to l, its direction l's turned a quarter turn clockwise on the
 * screen; attributes of l. */
PLX_API Line PLX_MAKERIGHTANGLE(const Point* p, const Line* l);
/* Line through p whose direction angle is l's plus *a; colour of p, default style and width. */
PLX_API Line PLX_MAKEANGLE(const Point* p, const Line* l, const double* a);
/* The point *d away from p, moving parallel to l in its sense; attributes of p. A line without
 * direction leaves p where it is. */
PLX_API Point PLX_ADVANCEONLINE(const Point* p, const Line* l, const double* d);
/* The point *d away from p toward q; undefined when p and q coincide; attributes of p. */
PLX_API Point PLX_ADVANCETOPOINT(const Point* p, const Point* q, const double* d);
/* p turned counter-clockwise on the screen about z by *a; attributes of p. */
PLX_API Point PLX_ROTATEPOINT(const Point* p, const Point* z, const double* a);
/* Distance between p and q. */
PLX_API double PLX_DISTANCE(const Point* p, const Point* q);
/* Perpendicular distance from p to l, never negative. */
PLX_API double PLX_LINEDISTANCE(const Point* p, const Line* l);
/* Perpendicular distance from p to the line of equation e. */
PLX_API double PLX_LINEDISTANCEEQUAT(const Point* p, const LineEquation* e);
/* Direction angle of l in [0, 2π). */
PLX_API double PLX_ABSANGLE(const Line* l);
/* Counter-clockwise turn from l1's direction to l2's, in [0, 2π). */
PLX_API double PLX_ANGLE(const Line* l1, const Line* l2);
/* Arc about z through p spanning *span radians with p in its middle; angles in [0, 2π];
 * colour and width of p. */
PLX_API Circle PLX_MAKEARC(const Point* z, const Point* p, const double* span);
/* Completes the rectangle a, b, b2, a2 of height *h over ab, on the clockwise side of a -> b
 * for h > 0; writes x, y, colour and width of a2 (from a) and b2 (from b), never their shape.
 * Returns 0; -65536 for an undefined point and -1 when a and b coincide, and then a2 and b2
 * get x = y = PLX_UNDEFINED and keep their other fields. */
PLX_API int32_t PLX_RECTOVER(const Point* a, const Point* b, const double* h, Point* a2,
                             Point* b2);
/* Vectorial form of an equation: anchor (0, intercept) and direction (1, slope); a vertical
 * equation gives anchor (intercept, intercept) and direction (0, 1). */
PLX_API Line PLX_EQUATTOVECTORIAL(const LineEquation* e);
/* Equational form of a line; a vertical line has slope PLX_UNDEFINED and intercept its x. */
PLX_API LineEquation PLX_VECTORIALTOEQUAT(const Line* l);

/* Crossing of two lines, colour and width of l1, shape 0. Parallel or identical lines give a
 * defined far point 1e280 directions out along l1, coloured 0xFF00FF. */
PLX_API Point PLX_LINECROSS(const Line* l1, const Line* l2);
/* Crossings of l and the whole circle k: p1 the one met first travelling along l, p2 the
 * second; a tangent gives 1 with p1 = p2 = the foot of the perpendicular. Returns 0, 1 or 2;
 * with 0 both outputs have x = y = PLX_UNDEFINED. Outputs carry l's colour and width. */
PLX_API int32_t PLX_LINECIRCLECROSS(const Line* l, const Circle* k, Point* p1, Point* p2);
/* Crossings of two whole circles: looking from k1's centre toward k2's, p1 is on the right
 * (clockwise side on the screen), p2 on the left; touching circles give 1 with p2 a copy of
 * p1. Returns 0, 1 or 2. Outputs carry k1's colour and width. Concentric circles give 0. */
PLX_API int32_t PLX_CIRCLECROSS(const Circle* k1, const Circle* k2, Point* p1, Point* p2);
/* Real roots of qa·t² + qb·t + qc = 0: 2 (r1 = (-qb + √D) / 2qa, r2 = (-qb - √D) / 2qa),
 * 1 (the double root in r1) or 0; outputs not reached are left untouched. qa = 0 is not a
 * quadratic and gives 0. */
PLX_API int32_t PLX_SOLVEEQUATION2(const double* qa, const double* qb, const double* qc,
                                   double* r1, double* r2);
/* Orders a and b along l (the one met first travelling along l first). Returns 0; -1 when
 * one is undefined (the defined one ends in a); -2 when both are. Swaps whole records. */
PLX_API int32_t PLX_SETFIRST(Point* a, Point* b, const Line* l);
/* Orders a and b by the counter-clockwise turn from l's direction about l's anchor; codes as
 * PLX_SETFIRST. */
PLX_API int32_t PLX_SETFIRSTANGLE(Point* a, Point* b, const Line* l);
/* Orders two lines so that the counter-clockwise turn from l1 to l2 is at most π; codes as
 * PLX_SETFIRST. */
PLX_API int32_t PLX_SETSMALLERANGLE(Line* l1, Line* l2);
/* -1 when b lies strictly inside the box of a and z (only y for a nearly vertical az, only x
 * for a nearly horizontal one), else 0; -65536 when one is undefined. */
PLX_API int32_t PLX_ISBETWEEN(const Point* a, const Point* b, const Point* z);
/* 1, 2 or 3 when a, b or both lie within 0.5 of l; otherwise -1 when l passes between a and
 * b, 0 when not; -65536 when one is undefined. */
PLX_API int32_t PLX_LINEISBETWEEN(const Line* l, const Point* a, const Point* b);

/* ==[ PLX_INIT and PLXD_: settings, fonts and text ]=========================================== */
/*
 * A target is the address of an image-buffer pointer; a NULL target, or the address of a NULL
 * pointer, stands for the screen (nothing is drawn while no screen is open). An image buffer is
 * a 4-byte header (u16 width << 3 | bytes per pixel 1, 2 or 4; u16 height, little-endian)
 * followed by the rows, top to bottom, without padding: 4 + width * height * bytes per pixel
 * bytes, width at most 8191.
 *
 * A bitmap font is its glyph data and 256 end offsets: glyph c occupies the bytes from
 * offsets[c - 1] (0 for c = 0) up to offsets[c]. Each glyph is an image buffer of one bit per
 * pixel (header bits 0-2 hold 1), rows of (width + 7) / 8 bytes, bit 7 of a row's first byte the
 * leftmost pixel, a set bit ink; an empty glyph has no bytes. Text is a NUL-terminated byte
 * string in Windows-1252; byte c is drawn with glyph c.
 */

/* A font and its memory. Zero-initialise one before its first PLXD_LOADFONT or
 * PLXD_BUILTINFONT; both release what the font held before, and PLXD_FREEFONT releases it.
 * The library owns the two arrays of a font it filled (malloc'd; PLXD_FREEFONT calls free on
 * them): never hand PLXD_FREEFONT, PLXD_LOADFONT or PLXD_BUILTINFONT a Font whose arrays are
 * your own memory. A font you build yourself can be passed to the drawing routines, which only
 * read it. An empty font (offsetCount 0) draws nothing and measures 0. */
typedef struct Font {
    uint8_t* glyphData;     /* the glyphs one after another */
    int32_t glyphDataSize;  /* bytes in glyphData: offsets[255] */
    int32_t* offsets;       /* 256 end offsets into glyphData, or NULL */
    int32_t offsetCount;    /* 256, or 0 when the font is empty */
} Font;

/* Restores the drawing settings' defaults; the first call also loads the built-in fonts, the
 * icon and the logo, which later calls keep. Returns 0. */
PLX_API int32_t PLX_INIT(void);
/* The pauses of the drawing settings, in milliseconds: the pause after a construction step
 * (also the length of one animated stroke), the pause after an instrument move, and the frame
 * period of every animation. SETPAUSES leaves a setting unchanged for a value below 0 (below 1
 * for the frame period). PLX_INIT, and so every script run, restores 2000, 2000 and 50. */
PLX_API int32_t PLXD_SETPAUSES(const int32_t* stepPause, const int32_t* toolPause,
                               const int32_t* frameMillis);
PLX_API int32_t PLXD_GETPAUSES(int32_t* stepPause, int32_t* toolPause, int32_t* frameMillis);

/* The display without a window, for a C caller: a screen of *width x *height pixels (1 to 4096
 * each, 2 bytes per pixel) that the NULL target draws on, a virtual clock that every wait
 * advances at once, and no input. After *maxSeconds of virtual time (600 for 0 or less) every
 * wait returns at once, as after a closed window; each script run (PLXS_RUNSCRIPT) counts that
 * limit afresh. Any display open before is closed first. Returns 0; -1 for a size out of
 * range. Without this call the first use of the screen opens a window when a desktop answers,
 * else this display with 600 seconds. */
PLX_API int32_t PLXD_OPENHEADLESS(const int32_t* width, const int32_t* height,
                                  const double* maxSeconds);
/* Closes the display (window or headless) and releases its screen. Returns 0. */
PLX_API int32_t PLXD_CLOSEDISPLAY(void);
/* The screen's image buffer (2 bytes per pixel, 5-6-5), or NULL while none is open. It belongs
 * to the library and moves or goes when the screen is opened again or closed; read it, or draw
 * on it as a target, between those calls only. */
PLX_API uint8_t* PLXD_SCREEN(void);
/* Reads a font file: 256 little-endian 32-bit end offsets counted from the start of the file,
 * then the glyph data. Any earlier contents of *font are released. Returns 0; a missing, short
 * or inconsistent file, or one that is no regular file (a FIFO, a device), leaves *font empty
 * and returns -1; -3 for a NULL fileName or font. */
PLX_API int32_t PLXD_LOADFONT(const char* fileName, Font* font);
/* A copy of a built-in font: *family 0 sans (Windows-1252), 1 greek (Greek letters in the
 * places of the Latin ones); *size 12, 16, 24, 32, 40 or 64 (other sizes are mapped to one of
 * them as text sizes of scripts are). Any earlier contents of *font are released; release the
 * copy with PLXD_FREEFONT. Returns 0; -1 when the font is missing (*font is then empty). */
PLX_API int32_t PLXD_BUILTINFONT(const int32_t* family, const int32_t* size, Font* font);
/* Releases a font's memory (filled by PLXD_LOADFONT or PLXD_BUILTINFONT) and leaves it empty.
 * Returns 0. */
PLX_API int32_t PLXD_FREEFONT(Font* font);
/* Draws one glyph with its top-left pixel at (*x, *y): set bits in the ink colour, clear bits in
 * the back colour. A colour equal to the target's mask colour (0xFF00FF at 2 or 4 bytes per
 * pixel, 0 at 1) is not drawn, so that back colour leaves the target showing through. Colours
 * are 0x00RRGGBB; at 1 byte per pixel their low byte is used. Returns 0; -3 also when *glyph
 * is NULL. */
PLX_API int32_t PLXD_PUTBN(uint8_t** target, const uint8_t** glyph, const int32_t* x,
                           const int32_t* y, const uint32_t* ink, const uint32_t* back);
/* Draws the text from (*x, *y) (top-left of the first glyph), glyph after glyph. Returns 0. */
PLX_API int32_t PLXD_PRINT(uint8_t** target, const char* text, const Font* font, const int32_t* x,
                           const int32_t* y, const uint32_t* ink, const uint32_t* back);
/* Width of the text in pixels: the sum of its glyphs' widths (-3 for a NULL font). */
PLX_API int32_t PLXD_STRINGW(const char* text, const Font* font);
/* Draws the text word-wrapped into the box at (*x, *y) of *width x *height pixels: the box is
 * first filled with the back colour unless that is the mask colour; a line ends at a carriage
 * return (13) or at its last space before the box's width, a word too long for a line is cut, and
 * drawing stops at the last line that fits whole in the box. Returns 0. */
PLX_API int32_t PLXD_LINEWRAP(uint8_t** target, const char* text, const Font* font,
                              const int32_t* x, const int32_t* y, const int32_t* width,
                              const int32_t* height, const uint32_t* ink, const uint32_t* back);


/* ==[ PLXD_: strokes, marks, fills and instruments ]============================================ */
/*
 * Targets are as above (the address of an image-buffer pointer, null for the screen). Results:
 * 0 when drawn, -65536 when an input object is undefined (nothing drawn), -1 for a refused
 * input as stated. Any size is accepted: shapes are clipped to the target, and a fill's
 * temporary image is never larger than the target (a triangle's box image by one pixel each way
 * at most).
 *
 * Pens: a Line record used for its colour, style (16-bit dash mask, -1 solid) and width. A pen
 * of width w draws w parallel one-pixel strokes, offset from the segment by -w/2, -w/2 + 1, ...
 * across it (in y for a flat segment, |dx| >= |dy|; in x for a steep one). A circle of width w
 * draws 2w - 1 one-pixel circles at radius - w/2, then every half pixel.
 */

/* The whole line across the target. */
PLX_API int32_t PLXD_LINE(uint8_t** target, const Line* line);
/* The segment from a to b with the pen's colour, style and width. */
PLX_API int32_t PLXD_LINEP(uint8_t** target, const Point* a, const Point* b, const Line* pen);
/* The circle, or its arc from startAngle to endAngle (both 0: the whole circle). */
PLX_API int32_t PLXD_CIRCLE(uint8_t** target, const Circle* circle);
/* The point's mark by its shape, of the size in its width field: 0 plus sign, 2 disc, 3 circle,
 * 4 filled square, 5 square, 8/9/10/11 arrow heads opening right/left/down/up, other values a
 * single pixel. Returns -1 (nothing drawn) when the point lies off the target. */
PLX_API int32_t PLXD_POINT(uint8_t** target, const Point* p);
/* The rectangle standing on ab, *height tall on the clockwise side of a -> b (the other side
 * for a negative height), drawn with the pen. */
PLX_API int32_t PLXD_RECT(uint8_t** target, const Point* a, const Point* b, const double* height,
                          const Line* pen);

/* Labels are drawn with a transparent background in the labelled object's colour.
 * Placement of a point label: bit 0 above, else bit 1 below, else centred vertically; bit 2 to
 * the left, else bit 3 to the right, else centred horizontally. Draws the point, then its
 * label. */
PLX_API int32_t PLXD_MARKPOINT(uint8_t** target, const Point* p, const char* text,
                               const Font* font, const int32_t* placement);
/* Marks one of the four angles at the crossing of l1 and l2 with an arc of *radius and the text
 * centred at 0.65 radius along its bisector; choice 0-3 picks the angle (0: from l1 to l2, or
 * to l2's reverse when the turn exceeds π; 1, 2, 3 the next ones round), 4 or more the turn
 * from l1 to l2 as it is. A right angle (within 0.01 radian) also gets its square. */
PLX_API int32_t PLXD_MARKANGLE(uint8_t** target, const Line* l1, const Line* l2, const char* text,
                               const Font* font, const int32_t* choice, const double* radius);
/* PLXD_MARKANGLE with choice 4 on the lines from v to a and from v to b. */
PLX_API int32_t PLXD_MARKANGLEPT(uint8_t** target, const Point* a, const Point* v, const Point* b,
                                 const char* text, const Font* font, const double* radius);
/* As PLXD_MARKANGLE, the label being the text, "=", the angle in whole degrees and a degree
 * sign. */
PLX_API int32_t PLXD_MARKANDNUMBERANGLE(uint8_t** target, const Line* l1, const Line* l2,
                                        const char* text, const Font* font,
                                        const int32_t* choice, const double* radius);
PLX_API int32_t PLXD_MARKANDNUMBERANGLEPT(uint8_t** target, const Point* a, const Point* v,
                                          const Point* b, const char* text, const Font* font,
                                          const double* radius);
/* The two outer sides of a square of side *size in the corner of l1 and l2; flag bit 0
 * reverses l1's direction, bit 1 l2's. */
PLX_API int32_t PLXD_MARKRIGHTANGLE(uint8_t** target, const Line* l1, const Line* l2,
                                    const int32_t* flags, const double* size);
PLX_API int32_t PLXD_MARKRIGHTANGLEPT(uint8_t** target, const Point* a, const Point* v,
                                      const Point* b, const int32_t* flags, const double* size);
/* The text beside the middle of ab: side 0 above a flat segment or left of a steep one, any
 * other value below or to the right. */
PLX_API int32_t PLXD_MARKLINE(uint8_t** target, const Point* a, const Point* b, const char* text,
                              const Font* font, const int32_t* side);
/* As PLXD_MARKLINE with the label text "=" length: the whole pixels for *unit below 2, else the
 * length in units with at most two decimals; side bit 8 (0x100) writes it negative. */
PLX_API int32_t PLXD_MARKANDNUMBERLINE(uint8_t** target, const Point* a, const Point* b,
                                       const char* text, const Font* font, const int32_t* side,
                                       const int32_t* unit);

/* Fills blend the colour over the target with the opacity (0 nothing, 255 opaque; clamped to
 * 0-255). PLXD_FILLTRIANGLE turns an opacity of -1 into 255, also in *opacity. PLXD_FILLCIRCLE
 * fills the disc (both angles 0) or the sector from startAngle to endAngle, and writes back a
 * negative angle brought into [0, 2π). PLXD_FILLRECT fills the rectangle of PLXD_RECT. */
PLX_API int32_t PLXD_FILLTRIANGLE(uint8_t** target, const Point* a, const Point* b,
                                  const Point* c, const uint32_t* colour, int32_t* opacity);
PLX_API int32_t PLXD_FILLCIRCLE(uint8_t** target, Circle* circle, const uint32_t* colour,
                                const int32_t* opacity);
PLX_API int32_t PLXD_FILLRECT(uint8_t** target, const Point* a, const Point* b,
                              const double* height, const uint32_t* colour,
                              const int32_t* opacity);

/* The drawing instruments as line pictures in one colour; angle, length and leg length by
 * value. The pencil's point is at the tip, its axis at the angle, length long. The ruler lies
 * along ab, 2 pixels off it on the clockwise side of a -> b (the other side for a side not 0),
 * *width wide, reaching *width beyond each end, ticked every *tickSpacing pixels from a (none
 * for 0; long every 10th, medium every 5th); -1 when a and b coincide. The compass has its
 * needle and pencil at the two points and its hinge on the clockwise side of needle -> pencil;
 * its legs lengthen to 0.55 times the opening when shorter; -1 for an opening under half a
 * pixel. The set square lies against l1 and l2 (at right angles) in the quarter of their
 * directions, flag bit 0 reversing l1's and bit 1 l2's. The protractor's half disc lies
 * counter-clockwise from the base line's direction for side 0, on the other side otherwise. */
PLX_API int32_t PLXD_PENCILTOOL(uint8_t** target, const Point* tip, double angle, double length,
                                const uint32_t* colour);
PLX_API int32_t PLXD_RULERTOOL(uint8_t** target, const Point* a, const Point* b,
                               const int32_t* side, const double* width, const uint32_t* colour,
                               const int32_t* tickSpacing);
PLX_API int32_t PLXD_COMPASSTOOL(uint8_t** target, const Point* needle, const Point* pencil,
                                 double legLength, const uint32_t* colour);
PLX_API int32_t PLXD_SQUARETOOL(uint8_t** target, const Line* l1, const Line* l2,
                                const int32_t* flags, const double* size, const uint32_t* colour);
PLX_API int32_t PLXD_PROTRACTORTOOL(uint8_t** target, const Point* centre, const Line* base,
                                    const int32_t* side, const double* diameter,
                                    const uint32_t* colour);

/* ==[ PLXA_: animation ]======================================================================= */
/*
 * Strokes that grow on the page and instruments that move across it. The target is the page (the
 * address of an image-buffer pointer, a null pointer for the screen itself); *pageX, *pageY is
 * where the page sits on the screen, and every frame is presented by blitting the whole page
 * there. Durations are seconds, split into frames of the settings' frame period; between
 * frames the keyboard and mouse are polled, and the first key or click ends the animation.
 * Whatever happens, the page keeps its earlier content and receives the complete stroke; the
 * screen shows that page. The animations return the event word that interrupted them, 0 when
 * none came (0x40000000 | key bytes for a key, 0x80000000 | buttons << 24 | y << 12 | x for a
 * click).
 *
 * strokeFlags: bits 0-23 the colour of the pencil (segments) or compass (arcs); bit 24 show that
 * instrument; bit 25 lay the ruler along a segment; bits 26-31 the ruler's tick spacing.
 */

/* Draws the segment from *a towards *b grown to *count / *steps of its length (whole at
 * *count == *steps), with the pencil at the tip when flags bit 24 is set; then ++*count.
 * Returns 0; -1 when *count > *steps; -65536 when a or b is undefined. */
PLX_API int32_t PLXA_PARTIALLINE(uint8_t** target, const Point* a, const Point* b, const Line* pen,
                                 int32_t* count, const int32_t* steps, const double* pencilLength,
                                 const uint32_t* strokeFlags);
/* Grows the segment a-b over *duration seconds; returns the interrupting event word or 0. */
PLX_API int32_t PLXA_ANIMATELINE(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                 const Point* a, const Point* b, const Line* pen,
                                 const float* duration, const double* pencilLength,
                                 const uint32_t* strokeFlags);
/* As PLXA_ANIMATELINE; the last frame stays up for the step pause, and b is marked at the end. */
PLX_API int32_t PLXA_STARTLINE(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                               const Point* a, const Point* b, const Line* pen,
                               const float* duration, const double* pencilLength,
                               const uint32_t* strokeFlags);
/* Draws the arc of *k swept through *count / *steps of its span, with the compass when flags bit
 * 24 is set; arcs under a third of a radian move *count on faster. Returns as PLXA_PARTIALLINE. */
PLX_API int32_t PLXA_PARTIALARC(uint8_t** target, const Circle* k, int32_t* count,
                                const int32_t* steps, const double* compassLength,
                                const uint32_t* strokeFlags);
/* Sweeps the arc of *k over *duration seconds; returns the interrupting event word or 0. */
PLX_API int32_t PLXA_ANIMATEARC(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                const Circle* k, const float* duration,
                                const double* compassLength, const uint32_t* strokeFlags);

/* Instrument moves. *event is set to 0 on entry and then to the event word that interrupted the
 * move; after an event the remaining phases are skipped. An undefined l or p gives a line with
 * x = y = PLX_UNDEFINED and draws nothing. */

/* The set square slides along a ruler until its edge passes through p; the last frame stays on
 * the page. Returns the perpendicular to l through p. */
PLX_API Line PLXA_ANIMATERIGHTANGLE(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                    const Line* l, const Point* p, const float* duration,
                                    double size, double rulerWidth, const uint32_t* squareColour,
                                    const uint32_t* rulerColour, int32_t* event);
/* The move above, then the pencil along the perpendicular; the page gets only that segment.
 * Returns the perpendicular with the pen's colour, style and width. */
PLX_API Line PLXA_ANIMATEDRAWRIGHTANGLE(uint8_t** target, const int32_t* pageX,
                                        const int32_t* pageY, const Line* l, const Point* p,
                                        const float* duration, const Line* pen, double size,
                                        double rulerWidth, const uint32_t* squareColour,
                                        const uint32_t* rulerColour, const uint32_t* strokeFlags,
                                        int32_t* event);
/* The set square's long side slides from l to p along a ruler; the last frame stays on the page.
 * Returns the parallel to l through p. */
PLX_API Line PLXA_ANIMATEPARALLEL(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                  const Line* l, const Point* p, const float* duration,
                                  double size, double rulerWidth, const uint32_t* squareColour,
                                  const uint32_t* rulerColour, int32_t* event);
/* The move above, then the pencil along the parallel, 0.7071 * size either side of p. */
PLX_API Line PLXA_ANIMATEDRAWPARALLEL(uint8_t** target, const int32_t* pageX,
                                      const int32_t* pageY, const Line* l, const Point* p,
                                      const float* duration, const Line* pen, double size,
                                      double rulerWidth, const uint32_t* squareColour,
                                      const uint32_t* rulerColour, const uint32_t* strokeFlags,
                                      int32_t* event);
/* Protractor, angle mark, ruler and pencil: the line through the vertex (p, or its foot on l) at
 * *angle radians to l. Instruments are shown only when *strokeFlags is not 0. The page gets
 * only the segment from the vertex to the angle mark. Returns the line with the pen's colour,
 * style and width. */
PLX_API Line PLXA_ANIMATEPROTRACTOR(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                    const Line* l, const Point* p, const double* angle,
                                    const float* duration, double diameter, const Line* pen,
                                    const uint32_t* strokeFlags, int32_t* event);

/* ==[ PLXS_: menus and constructions ]========================================================= */

/* Shows items[0 .. *count - 1] as a pop-up list at the screen's top-left corner and returns the
 * index chosen with Up, Down and Enter or a click, or -1 when cancelled (Esc, a click outside)
 * or when there is nothing to show (*count below 1; items may then be NULL). The covered screen
 * area is restored. A NULL item is an empty line. */
PLX_API int32_t PLXS_MENU(const char* const* items, const int32_t* count);

/*
 * Constructions: each computes its result with the geometry core and shows it on *page, at once
 * (*mode 0), step by step with a pause after each step (1), or with the animated instruments
 * (2); any other mode computes only. *pageX, *pageY is where the page sits on the screen.
 * Attributes: -1 takes the default from the drawing settings (style: the default line style;
 * colour: the line colour, or for PLXS_MAKEMIDLINE the auxiliary colour; width: the default
 * width). Angles are in 1/256 degree, lengths in 1/65536 pixel. *event is set to 0 on entry and
 * receives the event word of the last pause or animation: non-zero when the user pressed a key
 * or clicked, which skips the remaining pauses and optional animations. An undefined input
 * gives the undefined result and draws nothing.
 */

/* The line through p1 running toward p2; the segment p1-p2 is drawn. */
PLX_API Line PLXS_MAKELINE(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                           const Point* p1, const Point* p2, const int32_t* style,
                           const int32_t* colour, const int32_t* width, const int32_t* mode,
                           int32_t* event);
/* The line through p at *angle to l (counter-clockwise on the screen). */
PLX_API Line PLXS_MAKELINEPOLAR(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                const Point* p, const Line* l, const int32_t* angle,
                                const int32_t* style, const int32_t* colour, const int32_t* width,
                                const int32_t* mode, int32_t* event);
/* The segment of *length from p in the direction *angle; *q receives its end (left unchanged
 * when p is undefined). Returns the line from p with direction q - p. */
PLX_API Line PLXS_MAKESTARTLINE(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                const Point* p, Point* q, const int32_t* angle,
                                const int32_t* length, const int32_t* style, const int32_t* colour,
                                const int32_t* width, const int32_t* mode, int32_t* event);
/* The circle about z through p; *start -1 makes it whole, else the arc from *start to *end. */
PLX_API Circle PLXS_MAKECIRCLEP(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                const Point* z, const Point* p, const int32_t* colour,
                                const int32_t* width, const int32_t* start, const int32_t* end,
                                const int32_t* mode, int32_t* event);
/* The circle about z touching l; arcs as PLXS_MAKECIRCLEP. */
PLX_API Circle PLXS_MAKECIRCLETANGENT(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                      const Point* z, const Line* l, const int32_t* colour,
                                      const int32_t* width, const int32_t* start,
                                      const int32_t* end, const int32_t* mode, int32_t* event);
/* The arc about z through p spanning *span, with p in its middle. */
PLX_API Circle PLXS_MAKEARC(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                            const Point* z, const Point* p, const int32_t* colour,
                            const int32_t* width, const int32_t* span, const int32_t* mode,
                            int32_t* event);
/* The arc of *radius about the crossing of l1 and l2, from l1's direction to l2's. */
PLX_API Circle PLXS_MAKEARCLINES(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                 const Line* l1, const Line* l2, const int32_t* radius,
                                 const int32_t* colour, const int32_t* width,
                                 const int32_t* mode, int32_t* event);
/* The perpendicular bisector of a-b. */
PLX_API Line PLXS_MAKEMIDLINE(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                              const Point* a, const Point* b, const int32_t* style,
                              const int32_t* colour, const int32_t* width, const int32_t* mode,
                              int32_t* event);
/* The bisector of the angle swept counter-clockwise from l1 to l2. */
PLX_API Line PLXS_MAKEBISECTOR(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                               const Line* l1, const Line* l2, const int32_t* style,
                               const int32_t* colour, const int32_t* width, const int32_t* mode,
                               int32_t* event);
/* The tangents from p to k: returns the one touching on the left of the direction from k's
 * centre toward p, *t receives the other (x = y = PLX_UNDEFINED when there is none). For p on
 * the circle the one tangent goes to *t and the result is undefined. */
PLX_API Line PLXS_MAKETANGENT(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                              const Point* p, const Circle* k, Line* t, const int32_t* style,
                              const int32_t* colour, const int32_t* width, const int32_t* mode,
                              int32_t* event);

/* ==[ PLXS_: compiling scripts ]============================================================== */
/*
 * A compiled script is held in an opaque PlxProgram that PLXS_PARSESCRIPT creates and the
 * caller releases with PLXS_FREEPROGRAM; every pointer the accessors return points into it and
 * stays valid until it is freed. The program store is blocks * slots * 8 int32 values, entry
 * (block, slot, field) at (block * slots + slot) * 8 + field; the layout of blocks, header rows
 * and instructions is the one the interpreter runs (compiler/compiler.h describes it).
 * Error codes: bits 0-7 error number, 8-11 argument A, 12-15 type B.
 */
typedef struct PlxProgram PlxProgram;

/* Compiles *lineCount script lines. lines[i] is line i + 1 (no line terminator); lengths[i] is
 * its length in bytes, or lengths may be NULL for NUL-terminated lines (a NULL line reads as
 * empty). *program receives a new PlxProgram, also when compilation fails (it then holds the
 * error lists). Returns 0 (compiled), -1 (errors in the first pass), -2 (errors in the second
 * pass), or -3 for a NULL argument, a negative count or exhausted memory; with -3 *program is
 * NULL and nothing needs freeing. */
PLX_API int32_t PLXS_PARSESCRIPT(const char* const* lines, const int32_t* lengths,
                                 const int32_t* lineCount, PlxProgram** program);
/* Releases a program made by PLXS_PARSESCRIPT; NULL is ignored. The accessors below accept a
 * NULL program (they then give NULL or 0) and NULL for their own out-pointers. */
PLX_API void PLXS_FREEPROGRAM(PlxProgram* program);
/* The program store: writes its shape to *blocks and *slots (either may be NULL) and returns
 * its first entry (NULL for an empty store). */
PLX_API const int32_t* PLXS_PROGRAMSTORE(const PlxProgram* program, int32_t* blocks,
                                         int32_t* slots);
/* The count table: 9 entries, the number of names of each type code 0 to 8. */
PLX_API const int32_t* PLXS_PROGRAMCOUNTS(const PlxProgram* program);
/* Entry *index of row *type of the symbol table (1 points, 2 lines, 3 circles, 7 procedures,
 * 8 literal strings without quotes), NUL-terminated; its length in bytes goes to *length when
 * length is not NULL (a literal string may itself hold NUL bytes). NULL outside the table. */
PLX_API const char* PLXS_PROGRAMSYMBOL(const PlxProgram* program, const int32_t* type,
                                       const int32_t* index, int32_t* length);
/* The error lists of a failed compilation: returns the number of errors and points *codes and
 * *lines (either may be NULL) at the codes and their 1-based line numbers (0: no line). */
PLX_API int32_t PLXS_PROGRAMERRORS(const PlxProgram* program, const int32_t** codes,
                                   const int32_t** lines);
/* Writes the message text of error code *code into text (at most size - 1 bytes and a NUL;
 * nothing when size is 0 or less, and text may then be NULL) and returns the full length of
 * the message, like snprintf. Unknown numbers give "Illegal error message generated."; -3 for
 * a NULL code, or a NULL text with a size above 0. */
PLX_API int32_t PLXS_ERRORMSG(const int32_t* code, char* text, int32_t size);

/* ==[ PLXS_: running scripts ]================================================================ */
/*
 * Error lists travel as Int32List: `items` is NULL or a block from malloc, `count` the number
 * of entries. A routine that fills a list replaces `items` with realloc and sets `count`; the
 * caller releases `items` with free(). After a failed compilation (-1 or -2) the two lists hold
 * one entry per error in the order found: errorCodes the packed codes (error number in bits
 * 0-7), errorLines their 1-based line numbers. Otherwise they are left as the caller passed them.
 *
 * Either list pointer may be NULL when the caller does not want the errors.
 *
 * A run result is 0 (the main program ended, or the user chose Exit), 255 (END), -1 or -2
 * (errors of the first or second compiler pass) or a run-time error: the error code in bits
 * 0-15 and, in bits 16-31, the number of the procedure where it happened (0 the main program).
 * Run-time errors of the interpreter's own: 129 MENUITEMs differ from the MENU's count, 130
 * CALLs nested too deeply, 131 SCREEN or WINDOW of no size, 132 TRACE trails beyond the run's
 * memory limit (256 MB held by all procedures together), 133 out of memory.
 *
 * On the headless display every run has its own virtual time limit (PLXD_OPENHEADLESS).
 */
typedef struct Int32List {
    int32_t* items;
    int32_t count;
} Int32List;

/* Compiles the *lineCount script lines and runs the main program; the drawing settings are
 * reset first. lines[i] is line i + 1 (no line terminator); lengths[i] is its length in bytes,
 * or lengths may be NULL for NUL-terminated lines; lines may be NULL when *lineCount is 0 and a
 * NULL line is empty. Returns the run result (-3 for a NULL lineCount, a negative count, or
 * NULL lines with a count above 0: nothing is run). */
PLX_API int32_t PLXS_RUNSCRIPT(const char* const* lines, const int32_t* lengths,
                               const int32_t* lineCount, Int32List* errorCodes,
                               Int32List* errorLines);
/* Reads the script file at `path` (a file that cannot be read is an empty script), sets the
 * window title to the path followed by " - Plexida", runs it and reports its errors: compilation
 * errors on the console and in "plxerror.txt" beside the script (any older report is deleted
 * first, whatever the result), a run-time error in one console line; after an error it prints
 * "Press Enter to continue." and waits for a line of standard input (or its end). Returns 0
 * when the run result was 0 or 255, otherwise the run result; -3 for a NULL path, and for a
 * path that names a directory, FIFO or device (a message on standard error; nothing is run and
 * nothing written beside it). */
PLX_API int32_t PLXS_RUNSCRIPTFILE(const char* path, Int32List* errorCodes, Int32List* errorLines);

#endif /* PLEXIDA_H */
