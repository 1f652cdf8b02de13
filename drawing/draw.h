// draw.h - strokes, marks and labels, fills and the drawing instruments (internal interface).
//
// The exported routines (PLXD_LINE ... PLXD_PROTRACTORTOOL) are declared in plexida.h and take
// every argument by address; this header gives the rest of the program the same operations in
// C++ form (records by reference, the target as a plain image pointer, nullptr for the screen)
// plus the helpers they share. Units: pixels, x right, y down; angles in radians,
// counter-clockwise as seen on the screen. Colours are 0x00RRGGBB.
//
// Results: 0 drawn, kUndefinedCode (-65536) when an input object is UNDEFINED (nothing drawn),
// -1 for a refused input as each routine states.
//
// Size safety: every routine may be handed any coordinates, radii, widths and sizes a script can
// make. Strokes are clipped to the target before they are drawn, so the work done depends on the
// target's size, never on the shape's; a fill's temporary image is never larger than the target
// (a triangle's box image, one pixel wider and taller than its box, by one pixel each way).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "geometry/geometry.h"
#include "plexida.h"

// ---- Shared helpers -----------------------------------------------------------------------------

// Whether an offset (u, v) from a centre, in the y-up sense (v = centre y - pixel y), lies within
// the angles from start to end counter-clockwise (through 0 when end < start; a sweep of 2π or
// more takes everything). Cross products only, no arc tangents.
struct ArcFilter {
    bool whole = true, reflex = false;
    double sx = 1, sy = 0, ex = 1, ey = 0;
    ArcFilter() = default;
    ArcFilter(double start, double end) {
        const double raw = end - start;
        double sweep = std::fmod(raw, kTwoPi);
        if (sweep < 0) sweep += kTwoPi;
        whole = raw >= kTwoPi;
        reflex = sweep > kPi;
        sx = std::cos(start);
        sy = std::sin(start);
        ex = std::cos(end);
        ey = std::sin(end);
    }
    bool contains(double u, double v) const {
        if (whole) return true;
        if (!reflex) return sx * v - sy * u >= 0 && u * ey - v * ex >= 0;
        // A reflex arc is everything but the open sector from its end round to its start.
        return !(u * sy - v * sx > 0 && ex * v - ey * u > 0);
    }
};

// ---- Strokes (strokes.cpp) ------------------------------------------------------------------

// The segment from (x1, y1) to (x2, y2) with a pen of `width` parallel one-pixel strokes: a flat
// segment (|dx| >= |dy|) offsets its strokes in y by -width/2 + k, a steep one in x, k = 0 ..
// width - 1. Each stroke starts the 16-bit style afresh. A width of 0 or less draws nothing.
void drawThickSegment(uint8_t* target, double x1, double y1, double x2, double y2,
                      uint32_t colour, uint16_t style, int width);
// One-pixel arc of radius r about (cx, cy) from startAngle to endAngle (counter-clockwise,
// through 0 when endAngle < startAngle), or the whole circle when `whole` is set.
void drawArcStroke(uint8_t* target, double cx, double cy, double r, uint32_t colour,
                   double startAngle, double endAngle, bool whole);
// Cuts the segment to the box; false when nothing of it is inside (or it is not a number).
bool clipSegmentToBox(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                      double xmax, double ymax);
// The one-pixel solid pen of a colour, as a Line record used only for its attributes.
Line penOf(uint32_t colour, int16_t width = 1);

int32_t drawLineWhole(uint8_t* target, const Line& line);                          // PLXD_LINE
int32_t drawSegment(uint8_t* target, const Point& a, const Point& b, const Line& pen); // PLXD_LINEP
int32_t drawCircleStroke(uint8_t* target, const Circle& circle);                   // PLXD_CIRCLE
int32_t drawPointMark(uint8_t* target, const Point& p);                            // PLXD_POINT
int32_t drawRectangle(uint8_t* target, const Point& a, const Point& b, double height,
                      const Line& pen);                                            // PLXD_RECT

// ---- Marks and labels (marks.cpp) ------------------------------------------------------------

// A number by the pattern "-###0.##": at least one integer digit, at most two decimals (rounded
// to the nearest hundredth), no trailing zeros and no lone decimal point, a minus sign for a
// negative value that does not round to 0. Non-finite values give "inf", "-inf" or "nan".
std::string formatNumber(double v);
// A whole number: the floor of v, without exponent however large.
std::string formatWhole(double v);
// Halves to even, as every label position is rounded.
double roundHalfEven(double v);

// The arc that an angle choice marks between the lines of direction angles a1 and a2 (see
// markAngle): start and end in [0, 2π].
void angleChoiceArc(double a1, double a2, int32_t choice, double& start, double& end);

int32_t markPoint(uint8_t* target, const Point& p, const char* text, const Font& font,
                  int32_t placement);                                             // PLXD_MARKPOINT
int32_t markAngle(uint8_t* target, const Line& l1, const Line& l2, const char* text,
                  const Font& font, int32_t choice, double radius,
                  bool withNumber);           // PLXD_MARKANGLE, PLXD_MARKANDNUMBERANGLE
int32_t markAnglePoints(uint8_t* target, const Point& a, const Point& v, const Point& b,
                        const char* text, const Font& font, double radius,
                        bool withNumber);     // PLXD_MARKANGLEPT, PLXD_MARKANDNUMBERANGLEPT
int32_t markRightAngle(uint8_t* target, const Line& l1, const Line& l2, int32_t flags,
                       double size);                                              // PLXD_MARKRIGHTANGLE
int32_t markRightAnglePoints(uint8_t* target, const Point& a, const Point& v, const Point& b,
                             int32_t flags, double size);                         // PLXD_MARKRIGHTANGLEPT
int32_t markLine(uint8_t* target, const Point& a, const Point& b, const char* text,
                 const Font& font, int32_t side);                                 // PLXD_MARKLINE
int32_t markAndNumberLine(uint8_t* target, const Point& a, const Point& b, const char* text,
                          const Font& font, int32_t side, int32_t unit);          // PLXD_MARKANDNUMBERLINE

// ---- Fills (fills.cpp) -----------------------------------------------------------------------

// Where the line crosses the border of a target of wt x ht pixels: the first two crossings in
// the order left, right, top, bottom whose free coordinate lies in 1 .. wt - 1 (top, bottom) or
// 1 .. ht - 1 (left, right). Returns 2 with p1, p2 set, or 0 (p1, p2 untouched).
int edgeCrossings(int wt, int ht, const Line& line, Point& p1, Point& p2);

// Opacity 0 draws nothing, 255 is opaque; values outside 0 .. 255 are clamped, except that -1
// means 255 for a triangle.
int32_t fillTriangle(uint8_t* target, const Point& a, const Point& b, const Point& c,
                     uint32_t colour, int32_t opacity);                           // PLXD_FILLTRIANGLE
// A negative startAngle or endAngle of a sector is brought into [0, 2π) in the record.
int32_t fillCircle(uint8_t* target, Circle& circle, uint32_t colour, int32_t opacity); // PLXD_FILLCIRCLE
int32_t fillRectangle(uint8_t* target, const Point& a, const Point& b, double height,
                      uint32_t colour, int32_t opacity);                          // PLXD_FILLRECT

// ---- Instruments (instruments.cpp) -------------------------------------------------------------

int32_t drawPencil(uint8_t* target, const Point& tip, double angle, double length,
                   uint32_t colour);                                              // PLXD_PENCILTOOL
int32_t drawRuler(uint8_t* target, const Point& a, const Point& b, int32_t side, double width,
                  uint32_t colour, int32_t tickSpacing);                          // PLXD_RULERTOOL
int32_t drawCompass(uint8_t* target, const Point& needle, const Point& pencil, double legLength,
                    uint32_t colour);                                             // PLXD_COMPASSTOOL
int32_t drawSetSquare(uint8_t* target, const Line& l1, const Line& l2, int32_t flags, double size,
                      uint32_t colour);                                           // PLXD_SQUARETOOL
int32_t drawProtractor(uint8_t* target, const Point& centre, const Line& base, int32_t side,
                       double diameter, uint32_t colour);                         // PLXD_PROTRACTORTOOL

// The compass lead: its base across the pencil leg is as wide as the legs' pen.
int compassLegWidth(double legLength);
