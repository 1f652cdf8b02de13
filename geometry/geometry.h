// geometry.h - the geometry core: lines, distances, angles and crossings on the records of
// base/records.h.
//
// Units: pixels, x to the right, y downward; angles in radians, counter-clockwise as seen on
// the screen (direction angle a is the vector (cos a, -sin a)). An object does not exist when
// its x (for a LineEquation: its intercept) is exactly UNDEFINED; every routine tests that
// first and hands back an undefined result. The exported PLX_ routines are declared in
// plexida.h (arguments by address, records returned by value); this header adds the angle
// constants and the end points of an arc for the other subsystems. Everything here is a pure
// function of its arguments, except PLX_MAKELINE and PLX_MAKELINEPOLAR, which read the default
// line style and width from the settings.
#pragma once

#include <cstdint>

#include "base/records.h"

// π and 2π as fifteen-digit decimals; every normalisation and comparison of angles uses these
// two numbers, never a more exact π. kPi lies about 3e-15 below π and kTwoPi about 3.5e-15
// above 2π, so a turn of exactly π (opposite directions) measures a little more than kPi.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717959;

// Code returned for an undefined input by the predicates, PLX_RECTOVER and arcEnds.
inline constexpr int32_t kUndefinedCode = -65536;  // 0xFFFF0000

// End points of K's arc: S = centre + radius·(cos startAngle, -sin startAngle), E likewise
// with endAngle; both take K's colour and the low 16 bits of its width, shape 0. Returns 0;
// for an undefined circle returns kUndefinedCode and sets only x and y of S and E to UNDEFINED.
// For the whole circle (both angles 0) S and E are the same point, to the right of the centre.
int32_t arcEnds(const Circle& k, Point& s, Point& e);
