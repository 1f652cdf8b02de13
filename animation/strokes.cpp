// strokes.cpp - segments and arcs that grow on the page, frame by frame.
//
// A partial stroke shows the fraction count / steps of the whole; count starts at 1 and grows
// by one per frame, steps comes from the frame clock. The animations restore the page from
// their backup before every frame, so the instruments drawn in one frame are gone in the next,
// and they end by restoring it once more and drawing the whole stroke without instruments.
#include <cmath>

#include "animation/animate.h"
#include "animation/input.h"
#include "drawing/draw.h"
#include "base/settings.h"
#include "geometry/geometry.h"

namespace {

// Arcs spanning less than this (radians) speed up so that they finish in a few frames.
constexpr double kShortArc = 0.333333;

// The frames of a growing stroke: before each, the page is restored from the backup; then
// drawPart(count) draws the stroke at count / clock.steps and moves count on (non-zero once the
// stroke has run past its end). Returns the event that ended the frames, or 0.
template <typename DrawPart>
int32_t growFrames(const Canvas& canvas, const PageBackup& backup, FrameClock& clock,
                   DrawPart drawPart) {
    int32_t count = 1;
    while (count <= clock.steps) {
        backup.restore();
        if (drawPart(count) != 0) break;
        presentPage(canvas);
        if (int32_t e = clock.waitFrame()) return e;
        if (FrameClock::stopped()) break;
    }
    return 0;
}

// The frames of a growing segment, then the whole segment. With `measured` the last frame stays
// up for stepPause and the end point is marked (a start segment of given length).
int32_t runSegment(const Canvas& canvas, const Point& a, const Point& b, const Line& pen,
                   double duration, double pencilLength, uint32_t flags, bool measured) {
    if (isUndefined(a) || isUndefined(b)) return 0;
    traceAnimation(measured ? "start segment" : "segment");
    uint8_t* page = canvas.image;
    PageBackup backup(page);
    FrameClock clock(duration);
    int32_t event = growFrames(canvas, backup, clock, [&](int32_t& count) {
        if (flags & kStrokeShowRuler)
            drawRuler(page, a, b, 0, settings.rulerBreadth(), settings.rulerColour,
                      strokeTickSpacing(flags));
        return partialLine(page, a, b, pen, count, clock.steps, pencilLength, flags);
    });
    // The last frame, instruments and all, is still on the screen during this pause.
    if (measured && event == 0 && !FrameClock::stopped()) event = waitMs(settings.stepPause);
    backup.restore();
    int32_t whole = clock.steps;
    partialLine(page, a, b, pen, whole, clock.steps, pencilLength, 0);
    if (measured) drawPointMark(page, b);
    presentPage(canvas);
    return event;
}

}  // namespace

int32_t partialLine(uint8_t* target, const Point& a, const Point& b, const Line& pen,
                    int32_t& count, int32_t steps, double pencilLength, uint32_t flags) {
    if (isUndefined(a) || isUndefined(b)) return kUndefinedCode;
    if (count > steps) return -1;
    double dx = b.x - a.x, dy = b.y - a.y;
    // The tip at count / steps of the way; exactly b when the stroke is whole (also for a
    // segment of zero length, which is then a single dot).
    Point tip = b;
    if (count != steps && steps > 0) {
        double f = double(count) / double(steps);
        tip.x = a.x + dx * f;
        tip.y = a.y + dy * f;
    }
    drawSegment(target, a, tip, pen);
    if (flags & kStrokeShowTool) {
        // The stroke's direction angle is -atan2(dy, dx); the pencil leans one radian further
        // counter-clockwise.
        drawPencil(target, tip, 1.0 - std::atan2(dy, dx), pencilLength, strokeColour(flags));
    }
    count += 1;
    return 0;
}

int32_t partialArc(uint8_t* target, const Circle& k, int32_t& count, int32_t steps,
                   double compassLength, uint32_t flags) {
    if (isUndefined(k)) return kUndefinedCode;
    if (count > steps) return -1;
    Circle part = k;
    if (count != steps && steps > 0) {
        // The counter-clockwise sweep from start to end, in (0, 2π]; the whole circle (both
        // angles 0) sweeps 2π. Angles a script left unnormalised are brought into range first.
        double span = k.endAngle - k.startAngle;
        if (!std::isfinite(span)) return -1;
        if (span <= -kTwoPi || span > 2 * kTwoPi) span = std::fmod(span, kTwoPi);
        if (span <= 0) span += kTwoPi;
        if (span > kTwoPi) span -= kTwoPi;
        if (span < kShortArc) {
            // The sped-up count goes back to the caller even when it has run past the end; a
            // sweep so small that the quotient leaves the counter's range counts as past it.
            double sped = std::nearbyint(count / (3 * span));
            if (!(sped <= steps)) {
                count = sped < double(INT32_MAX) ? int32_t(sped) : INT32_MAX;
                return -1;
            }
            count = sped > double(INT32_MIN) ? int32_t(sped) : INT32_MIN;
        }
        part.endAngle = k.startAngle + span * count / steps;
        if (part.endAngle > kTwoPi) part.endAngle -= kTwoPi;
    }
    drawCircleStroke(target, part);
    if (flags & kStrokeShowTool) {
        Point s, e;
        arcEnds(part, s, e);
        Point needle{k.x, k.y, s.colour, s.width, 0};
        drawCompass(target, needle, e, compassLength, strokeColour(flags));
    }
    count += 1;
    return 0;
}

int32_t animateLine(const Canvas& canvas, const Point& a, const Point& b, const Line& pen,
                    double duration, double pencilLength, uint32_t flags) {
    return runSegment(canvas, a, b, pen, duration, pencilLength, flags, false);
}

int32_t startLine(const Canvas& canvas, const Point& a, const Point& b, const Line& pen,
                  double duration, double pencilLength, uint32_t flags) {
    return runSegment(canvas, a, b, pen, duration, pencilLength, flags, true);
}

int32_t animateArc(const Canvas& canvas, const Circle& k, double duration, double compassLength,
                   uint32_t flags) {
    if (isUndefined(k)) return 0;
    traceAnimation("arc");
    uint8_t* page = canvas.image;
    PageBackup backup(page);
    FrameClock clock(duration);
    int32_t event = growFrames(canvas, backup, clock, [&](int32_t& count) {
        return partialArc(page, k, count, clock.steps, compassLength, flags);
    });
    backup.restore();
    int32_t whole = clock.steps;
    partialArc(page, k, whole, clock.steps, compassLength, 0);
    presentPage(canvas);
    return event;
}
