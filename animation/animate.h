// animate.h - animated strokes and animated instrument moves on the drawing page.
//
// A stroke grows on the page over a set time (a segment from its start to its end, an arc from
// its start angle to its end angle) while the pencil rides on its tip, a ruler lies along it or
// the compass turns about the centre; the set square, the ruler and the protractor move the way
// they are handled on paper. Each frame is drawn into the page and the page is then presented:
// blitted whole onto the screen at its screen position in copy mode. The page and its position
// travel together as a Canvas (drawing/canvas.h); a move that may be broken into plays on a
// Stage (stage.h), whose event it reports.
//
// The page is an image buffer, or nullptr for the screen itself (then nothing is blitted).
// Every animation keeps a backup of the page it found, restores it before each frame and on
// every way out, and frees it before returning; afterwards the page holds its earlier content
// plus the complete stroke, also when the user broke in (only the remaining frames are skipped).
//
// Units: pixels, x right, y down; angles in radians, counter-clockwise as seen on the screen;
// durations in seconds; colours 0x00RRGGBB. Timing, input and the event word come from
// animation/input.h: an animation returns the event word that interrupted it, 0 when none came.
// The exported PLXA_ routines of plexida.h are these with their arguments by address.
#pragma once

#include <cstdint>

#include "animation/stage.h"
#include "drawing/canvas.h"
#include "drawing/image_copy.h"
#include "plexida.h"

// ---- Stroke flags -----------------------------------------------------------------------------
// bits 0-23 colour of the pencil (segments) or the compass (arcs); bit 24 show that instrument
// at the moving end; bit 25 (segments) lay the ruler along the segment; bits 26-31 (segments)
// the ruler's tick spacing in pixels, 0 for no ticks.
inline constexpr uint32_t kStrokeColourMask = 0x00FFFFFFu;
inline constexpr uint32_t kStrokeShowTool = 0x01000000u;
inline constexpr uint32_t kStrokeShowRuler = 0x02000000u;
inline constexpr int kStrokeTickShift = 26;
// Pencil and ruler; pencil, ruler and ticks every 10 pixels (a measured start segment).
inline constexpr uint32_t kStrokePencilAndRuler = 0x03000000u;
inline constexpr uint32_t kStrokeMeasured = 0x2B000000u;

inline uint32_t strokeColour(uint32_t flags) { return flags & kStrokeColourMask; }
inline int32_t strokeTickSpacing(uint32_t flags) { return int32_t(flags >> kStrokeTickShift); }

// ---- The page ---------------------------------------------------------------------------------

// Blits the whole page onto the screen with its top-left corner at (pageX, pageY), copy mode,
// and marks the screen changed. A page of nullptr is the screen itself: only marked changed.
void presentPage(const uint8_t* page, int32_t pageX, int32_t pageY);
inline void presentPage(const Canvas& canvas) { presentPage(canvas.image, canvas.x, canvas.y); }

// Copies the logo opaquely onto the screen at (x, y). It stands there until the page is next
// presented: presentPage then puts back what the logo covered outside the page (a page smaller
// than the screen leaves no strip of it), except where something else was drawn over it since.
// The logo must stay in place until then (the program's own logo lives as long as it does).
void showSplash(const uint8_t* logo, int32_t x, int32_t y);

// A copy of a whole image (image_copy.h) taken when it is made and kept while an animation
// runs; restore() copies it back in place. Frees its copy on every way out of the routine that
// made it. An image of nullptr stands for the screen as it is at that moment (nothing when no
// window is open).
class PageBackup {
public:
    explicit PageBackup(uint8_t* image);
    ~PageBackup();
    PageBackup(const PageBackup&) = delete;
    PageBackup& operator=(const PageBackup&) = delete;
    void restore() const;
    bool valid() const { return copy_.valid(); }

private:
    uint8_t* image_;  // the image copied (the screen buffer when made for nullptr)
    ImageCopy copy_;
};

// Backups alive at this moment; 0 whenever no animation is running.
int32_t liveBackupCount();

// Tools and tests can follow the animations: the hook is called as each stroke or move starts
// ("segment", "start segment", "arc", "right angle", "parallel", "protractor"). nullptr removes
// it. With the display's frame hook this tells which animation every presented frame belongs to.
using AnimationTraceHook = void (*)(const char* what, void* user);
void setAnimationTraceHook(AnimationTraceHook hook, void* user);
void traceAnimation(const char* what);

// ---- Animated strokes ---------------------------------------------------------------------------

// Draws the segment from a towards b grown to count / steps of its length (the whole segment
// when count equals steps), with the pencil at its tip when flags bit 24 is set, leaning one
// radian counter-clockwise from the stroke's direction. count then grows by one.
// Returns 0; -1 when count > steps (nothing drawn); kUndefinedCode when a or b is UNDEFINED.
int32_t partialLine(uint8_t* target, const Point& a, const Point& b, const Line& pen,
                    int32_t& count, int32_t steps, double pencilLength, uint32_t flags);

// Draws the arc of k swept from its start angle through count / steps of its span (the whole
// arc at count == steps), with the compass when flags bit 24 is set. An arc shorter than a third
// of a radian speeds up: count becomes round(count / (3 span)) (written back), so it finishes
// in a few frames. Returns 0, -1 when count > steps, kUndefinedCode for an UNDEFINED circle.
int32_t partialArc(uint8_t* target, const Circle& k, int32_t& count, int32_t steps,
                   double compassLength, uint32_t flags);

// Grows the segment a-b over `duration` seconds on the page (the ruler along it when flags bit
// 25 is set, in settings.rulerColour, settings.rulerWidth wide), presenting every frame; then
// leaves the whole segment on the page and the screen. Returns the event word that cut it
// short, else 0. An UNDEFINED end point returns 0 and draws nothing.
int32_t animateLine(const Canvas& canvas, const Point& a, const Point& b, const Line& pen,
                    double duration, double pencilLength, uint32_t flags);
// As animateLine; when no event came, the last frame stays up for settings.stepPause (an event
// then is the result); finally the end point b is marked too.
int32_t startLine(const Canvas& canvas, const Point& a, const Point& b, const Line& pen,
                  double duration, double pencilLength, uint32_t flags);
// Sweeps the arc of k over `duration` seconds with the compass, then leaves it whole.
int32_t animateArc(const Canvas& canvas, const Circle& k, double duration, double compassLength,
                   uint32_t flags);

// ---- Instrument moves -----------------------------------------------------------------------------
// Each move plays on the stage's canvas (its mode plays no part) and sets the stage's event to 0
// on entry, then to the event word that interrupted it; once an event has come every later
// phase is skipped (the drawing moves still draw their final segment). A phase that shows an
// instrument is followed by a pause of settings.toolPause. UNDEFINED inputs return a line with
// x = y = UNDEFINED and draw nothing.

// The set square and the ruler it slides along: the square's size (the length of its legs),
// the ruler's width, their colours.
struct SquareAndRuler {
    double size = 0;
    double rulerWidth = 0;
    uint32_t squareColour = 0;
    uint32_t rulerColour = 0;
};

// The set square laid on l, a ruler against its long side, and the square slid along the ruler
// until its upright edge passes through p. The last frame stays on the page. Returns the
// perpendicular to l through p.
Line animateRightAngle(const Stage& stage, const Line& l, const Point& p, double duration,
                       const SquareAndRuler& tools);
// The move above, then the pencil along the square's edge from the foot of p towards p (at
// least tools.size long); the page then holds what it held plus that segment only. Returns the
// perpendicular with the pen's colour, style and width.
Line animateDrawRightAngle(const Stage& stage, const Line& l, const Point& p, double duration,
                           const Line& pen, const SquareAndRuler& tools, uint32_t pencilFlags);
// The set square's long side on l, a ruler against its short side, the square slid until its
// long side reaches p. The last frame stays on the page. Returns the parallel to l through p.
Line animateParallel(const Stage& stage, const Line& l, const Point& p, double duration,
                     const SquareAndRuler& tools);
// The move above, then the pencil along the parallel, 0.7071 tools.size either side of p.
Line animateDrawParallel(const Stage& stage, const Line& l, const Point& p, double duration,
                         const Line& pen, const SquareAndRuler& tools, uint32_t pencilFlags);
// A line through the vertex (p, or its foot on l) at `angle` to l: vertex mark, protractor,
// angle mark beyond its rim, ruler, pencil. The instrument phases run only when flags is not 0.
// The page then holds what it held plus the segment from the vertex to the angle mark.
Line animateProtractor(const Stage& stage, const Line& l, const Point& p, double angle,
                       double duration, double diameter, const Line& pen, uint32_t flags);
