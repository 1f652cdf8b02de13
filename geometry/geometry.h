// geometry.h - the geometry core: records, the undefined value, lines, distances, angles and
// crossings.
//
// Units: pixels, x to the right, y downward; angles in radians, counter-clockwise as seen on
// the screen (direction angle a is the vector (cos a, -sin a)). An object does not exist when
// its x (for a LineEquation: its intercept) is exactly UNDEFINED; every routine tests that
// first and hands back an undefined result. The exported PLX_ routines are declared in
// plexida.h (arguments by address, records returned by value); this header adds the constants,
// the undefined tests and makers, and the end points of an arc for the other subsystems.
// Everything here is a pure function of its arguments, except PLX_MAKELINE and
// PLX_MAKELINEPOLAR, which read the default line style and width from the drawing settings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plexida.h"

// The value in x that marks an object that does not exist.
inline constexpr double UNDEFINED = 1e308;
static_assert(UNDEFINED == PLX_UNDEFINED);

// π and 2π as fifteen-digit decimals; every normalisation and comparison of angles uses these
// two numbers, never a more exact π. kPi lies about 3e-15 below π and kTwoPi about 3.5e-15
// above 2π, so a turn of exactly π (opposite directions) measures a little more than kPi.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717959;

// Code returned for an undefined input by the predicates, PLX_RECTOVER and arcEnds.
inline constexpr int32_t kUndefinedCode = -65536;  // 0xFFFF0000

// Undefined tests: on x only (intercept for an equation), by exact equality.
inline bool isUndefined(double v) { return v == UNDEFINED; }
inline bool isUndefined(const Point& p) { return p.x == UNDEFINED; }
inline bool isUndefined(const Line& l) { return l.x == UNDEFINED; }
inline bool isUndefined(const Circle& k) { return k.x == UNDEFINED; }
inline bool isUndefined(const LineEquation& e) { return e.intercept == UNDEFINED; }

// Undefined records: x and y UNDEFINED, every other field zero.
inline Point undefinedPoint() { return Point{UNDEFINED, UNDEFINED, 0, 0, 0}; }
inline Line undefinedLine() { return Line{UNDEFINED, UNDEFINED, 0.0, 0.0, 0, 0, 0}; }
inline Circle undefinedCircle() { return Circle{UNDEFINED, UNDEFINED, 0.0, 0.0, 0.0, 0, 0}; }
// The undefined equation has both slope and intercept UNDEFINED.
inline LineEquation undefinedEquation() { return LineEquation{UNDEFINED, UNDEFINED, 0, 0, 0}; }

// End points of K's arc: S = centre + radius·(cos startAngle, -sin startAngle), E likewise
// with endAngle; both take K's colour and the low 16 bits of its width, shape 0. Returns 0;
// for an undefined circle returns kUndefinedCode and sets only x and y of S and E to UNDEFINED.
// For the whole circle (both angles 0) S and E are the same point, to the right of the centre.
int32_t arcEnds(const Circle& k, Point& s, Point& e);

// The records cross the exported interface: fixed widths and offsets, no gaps.
static_assert(sizeof(Point) == 24);
static_assert(offsetof(Point, x) == 0 && offsetof(Point, y) == 8);
static_assert(offsetof(Point, colour) == 16 && offsetof(Point, width) == 20);
static_assert(offsetof(Point, shape) == 22);

static_assert(sizeof(Line) == 40);
static_assert(offsetof(Line, x) == 0 && offsetof(Line, y) == 8);
static_assert(offsetof(Line, dx) == 16 && offsetof(Line, dy) == 24);
static_assert(offsetof(Line, colour) == 32 && offsetof(Line, style) == 36);
static_assert(offsetof(Line, width) == 38);

static_assert(sizeof(Circle) == 48);
static_assert(offsetof(Circle, x) == 0 && offsetof(Circle, y) == 8);
static_assert(offsetof(Circle, radius) == 16 && offsetof(Circle, startAngle) == 24);
static_assert(offsetof(Circle, endAngle) == 32 && offsetof(Circle, colour) == 40);
static_assert(offsetof(Circle, width) == 44);

static_assert(sizeof(LineEquation) == 24);
static_assert(offsetof(LineEquation, slope) == 0 && offsetof(LineEquation, intercept) == 8);
static_assert(offsetof(LineEquation, colour) == 16 && offsetof(LineEquation, width) == 20);
static_assert(offsetof(LineEquation, style) == 22);
