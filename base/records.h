// records.h - the records every layer shares: Point, Line, Circle and LineEquation (declared
// for C callers in plexida.h), the undefined value that marks a record that does not exist, its
// tests and makers, and the fixed layout with which the records cross the exported interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plexida.h"

// The value in x that marks an object that does not exist.
inline constexpr double UNDEFINED = 1e308;
static_assert(UNDEFINED == PLX_UNDEFINED);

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
