// constructions.h - the script-level ruler-and-compass constructions (internal interface).
//
// Each construction computes a new line or circle with the geometry core and shows it on the
// page the way a teacher draws it: at once, step by step with a pause after each step, or with
// the animated instruments. The exported PLXS_MAKE... routines of plexida.h are these with their
// arguments by address.
//
// Shared convention, in argument order:
//  - the stage (animation/stage.h): the canvas drawn on (the page, or nullptr for the screen
//    itself, and where it sits on the screen; "showing the page" blits it there whole), the
//    mode and the event word:
//      mode: kAtOnce, kStepByStep, kInstruments, any other value computes only (kComputeOnly);
//      event: set to 0 on entry; the event word of the last pause or animation. Once it is
//      non-zero every later "pause if quiet" and every animation made conditional on a quiet
//      event is skipped; the plain drawing steps still run.
//  - the geometric inputs (and outputs);
//  - last the pen: style (dash mask), colour, width; -1 takes the default from the settings (the
//    default line style, settings.lineColour - or settings.auxColour for makeMidLine - and the
//    default width). Circles have no style: only the pen's colour and width count.
//  - angles in 1/256 degree (kRadiansPerAngleUnit radians each), lengths in 1/65536 pixel.
// Settings are read afresh on every call. An undefined input gives the undefined result at
// once, draws nothing and leaves event 0.
#pragma once

#include <cstdint>

#include "animation/stage.h"
#include "drawing/canvas.h"
#include "plexida.h"

// Radians per unit of a script angle (1/256 degree): π / (180 · 256).
inline constexpr double kRadiansPerAngleUnit = 6.81769239060285e-05;
// Script angle units of the quarter, half and three-quarter turns.
inline constexpr int32_t kAngle90 = 23040;
inline constexpr int32_t kAngle180 = 46080;
inline constexpr int32_t kAngle270 = 69120;

// ---- Lines ----------------------------------------------------------------------------------

// The line through p1 running toward p2; the segment p1-p2 is what is drawn.
Line makeLine(const Stage& stage, const Point& p1, const Point& p2, const Pen& pen);
// The line through p whose direction angle is l's plus `angle` (whole line drawn; a right-angle
// mark at exactly 90 or 270 degrees). The instruments: set square at 90 / 270 degrees, set
// square and ruler for a parallel at 0 / 180 degrees, the protractor otherwise.
Line makeLinePolar(const Stage& stage, const Point& p, const Line& l, int32_t angle, const Pen& pen);
// The segment of `length` from p in the direction `angle`; q receives its end (unchanged when p
// is undefined), which is marked. Returns the line from p with direction q - p. p is taken by
// value, so q may be the very record p came from.
Line makeStartLine(const Stage& stage, Point p, Point& q, int32_t angle, int32_t length,
                   const Pen& pen);

// ---- Circles and arcs -------------------------------------------------------------------------

// The circle about z through p; start -1 makes it whole, else the arc from start to end.
Circle makeCircleP(const Stage& stage, const Point& z, const Point& p, int32_t start, int32_t end,
                   const Pen& pen);
// The circle about z touching l (radius: the distance from z to its foot on l).
Circle makeCircleTangent(const Stage& stage, const Point& z, const Line& l, int32_t start,
                         int32_t end, const Pen& pen);
// The arc about z through p spanning `span`, with p in its middle.
Circle makeArc(const Stage& stage, const Point& z, const Point& p, int32_t span, const Pen& pen);
// The arc of `radius` about the crossing of l1 and l2, counter-clockwise from l1's direction to
// l2's.
Circle makeArcLines(const Stage& stage, const Line& l1, const Line& l2, int32_t radius,
                    const Pen& pen);

// ---- Compass-and-ruler constructions ------------------------------------------------------------

// The perpendicular bisector of a-b, its direction a-b's turned a quarter turn clockwise.
Line makeMidLine(const Stage& stage, const Point& a, const Point& b, const Pen& pen);
// The bisector of the angle swept counter-clockwise from l1 to l2 (the reflex side when that
// turn exceeds π). Same directions give a copy of l1; opposite ones the perpendicular to l1 at
// its anchor.
Line makeBisector(const Stage& stage, const Line& l1, const Line& l2, const Pen& pen);
// The tangents from p to k: returns the one touching on the left of the direction from k's
// centre toward p and puts the other in t. For p on the circle (within 0.5) the one tangent goes
// to t and the result is undefined; for p inside both are undefined (t only in x and y).
Line makeTangent(const Stage& stage, const Point& p, const Circle& k, Line& t, const Pen& pen);
