// exports.cpp - the PLXS_MAKE... constructions of the C interface: every argument by address,
// gathered into the stage and the pen of the C++ forms of constructions.h. A null page pointer
// stands for the screen.
#include "constructions/constructions.h"
#include "base/exported.h"
#include "geometry/geometry.h"

namespace {

// The page at its screen position, the pace and the caller's event word.
Stage stageOf(uint8_t** page, int32_t pageX, int32_t pageY, int32_t mode, int32_t& event) {
    // Each export builds a fresh Stage from the caller's current page, position, mode and event
    // word, so nothing carries over between calls; screenOr is given the page pointer itself, null
    // or not.
    return Stage{Canvas{screenOr(page), pageX, pageY}, mode, event};
}

}  // namespace

PLX_API Line PLXS_MAKELINE(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                           const Point* p1, const Point* p2, const int32_t* style,
                           const int32_t* colour, const int32_t* width, const int32_t* mode,
                           int32_t* event) {
    // page is the one pointer left out of the check, since null is a valid page. If any other
    // argument is null, the call returns the undefined line without calling the construction, so
    // *event is left as it was rather than set to 0.
    if (!allGiven(pageX, pageY, p1, p2, style, colour, width, mode, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return makeLine(stageOf(page, *pageX, *pageY, *mode, *event), *p1, *p2, Pen{*style, *colour, *width});
    // The guard's fallback is the same undefined line as the missing-argument case, so a caller
    // cannot tell the two apart from the result.
    PLX_GUARD_END(undefinedLine())
}

PLX_API Line PLXS_MAKELINEPOLAR(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                const Point* p, const Line* l, const int32_t* angle,
                                const int32_t* style, const int32_t* colour, const int32_t* width,
                                const int32_t* mode, int32_t* event) {
    // angle is in script units of 1/256 degree: kAngle90 (23040) picks the set square, while 0 or
    // kAngle180 picks the set square and ruler for a parallel.
    if (!allGiven(pageX, pageY, p, l, angle, style, colour, width, mode, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return makeLinePolar(stageOf(page, *pageX, *pageY, *mode, *event), *p, *l, *angle,
                         Pen{*style, *colour, *width});
    PLX_GUARD_END(undefinedLine())
}

PLX_API Line PLXS_MAKESTARTLINE(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                const Point* p, Point* q, const int32_t* angle,
                                const int32_t* length, const int32_t* style, const int32_t* colour,
                                const int32_t* width, const int32_t* mode, int32_t* event) {
    if (!allGiven(pageX, pageY, p, q, angle, length, style, colour, width, mode, event)) return undefinedLine();
    // *q binds to the reference parameter, so the caller's point receives the segment's end. *p is
    // copied into a by-value parameter, so p and q may address the same record and the start is
    // still read before it is overwritten.
    PLX_GUARD_BEGIN
    return makeStartLine(stageOf(page, *pageX, *pageY, *mode, *event), *p, *q, *angle, *length,
                         Pen{*style, *colour, *width});
    PLX_GUARD_END(undefinedLine())
}

// Circle exports take no style argument and pass -1 for it, because setCircleAttributes reads only
// the pen's colour and width. Note the argument order: colour and width come before start and end
// here.
PLX_API Circle PLXS_MAKECIRCLEP(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                const Point* z, const Point* p, const int32_t* colour,
                                const int32_t* width, const int32_t* start, const int32_t* end,
                                const int32_t* mode, int32_t* event) {
    // start and end are both required even for a whole circle. Passing *start == -1 makes end
    // unused.
    if (!allGiven(pageX, pageY, z, p, colour, width, start, end, mode, event)) return undefinedCircle();
    PLX_GUARD_BEGIN
    return makeCircleP(stageOf(page, *pageX, *pageY, *mode, *event), *z, *p, *start, *end,
                       Pen{-1, *colour, *width});
    PLX_GUARD_END(undefinedCircle())
}

PLX_API Circle PLXS_MAKECIRCLETANGENT(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                      const Point* z, const Line* l, const int32_t* colour,
                                      const int32_t* width, const int32_t* start,
                                      const int32_t* end, const int32_t* mode, int32_t* event) {
    // l must be non-null even though only its direction and position matter. A line whose
    // perpendicular foot is undefined still yields the undefined circle inside makeCircleTangent.
    if (!allGiven(pageX, pageY, z, l, colour, width, start, end, mode, event)) return undefinedCircle();
    PLX_GUARD_BEGIN
    return makeCircleTangent(stageOf(page, *pageX, *pageY, *mode, *event), *z, *l, *start, *end,
                             Pen{-1, *colour, *width});
    PLX_GUARD_END(undefinedCircle())
}

PLX_API Circle PLXS_MAKEARC(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                            const Point* z, const Point* p, const int32_t* colour,
                            const int32_t* width, const int32_t* span, const int32_t* mode,
                            int32_t* event) {
    // span is a script angle; for example, kAngle90 (23040) gives a quarter-turn arc with p at its
    // middle.
    if (!allGiven(pageX, pageY, z, p, colour, width, span, mode, event)) return undefinedCircle();
    PLX_GUARD_BEGIN
    return makeArc(stageOf(page, *pageX, *pageY, *mode, *event), *z, *p, *span, Pen{-1, *colour, *width});
    PLX_GUARD_END(undefinedCircle())
}

PLX_API Circle PLXS_MAKEARCLINES(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                 const Line* l1, const Line* l2, const int32_t* radius,
                                 const int32_t* colour, const int32_t* width,
                                 const int32_t* mode, int32_t* event) {
    // radius is a script length in 1/65536 pixel, so 65536 makes an arc one pixel in radius.
    if (!allGiven(pageX, pageY, l1, l2, radius, colour, width, mode, event)) return undefinedCircle();
    PLX_GUARD_BEGIN
    return makeArcLines(stageOf(page, *pageX, *pageY, *mode, *event), *l1, *l2, *radius,
                        Pen{-1, *colour, *width});
    PLX_GUARD_END(undefinedCircle())
}

PLX_API Line PLXS_MAKEMIDLINE(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                              const Point* a, const Point* b, const int32_t* style,
                              const int32_t* colour, const int32_t* width, const int32_t* mode,
                              int32_t* event) {
    // A style, colour or width of -1 is resolved inside makeMidLine, with the colour defaulting to
    // settings.auxColour rather than lineColour.
    if (!allGiven(pageX, pageY, a, b, style, colour, width, mode, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return makeMidLine(stageOf(page, *pageX, *pageY, *mode, *event), *a, *b, Pen{*style, *colour, *width});
    PLX_GUARD_END(undefinedLine())
}

PLX_API Line PLXS_MAKEBISECTOR(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                               const Line* l1, const Line* l2, const int32_t* style,
                               const int32_t* colour, const int32_t* width, const int32_t* mode,
                               int32_t* event) {
    // Swapping l1 and l2 turns the bisected angle from the counter-clockwise sweep into its
    // complement to a full turn, so argument order matters.
    if (!allGiven(pageX, pageY, l1, l2, style, colour, width, mode, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return makeBisector(stageOf(page, *pageX, *pageY, *mode, *event), *l1, *l2, Pen{*style, *colour, *width});
    PLX_GUARD_END(undefinedLine())
}

PLX_API Line PLXS_MAKETANGENT(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                              const Point* p, const Circle* k, Line* t, const int32_t* style,
                              const int32_t* colour, const int32_t* width, const int32_t* mode,
                              int32_t* event) {
    // t is required, because makeTangent always writes at least t.x and t.y. The second tangent,
    // or the only one for a point on the circle, comes back through *t, while the return value
    // holds the left-hand tangent or the undefined line.
    if (!allGiven(pageX, pageY, p, k, t, style, colour, width, mode, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return makeTangent(stageOf(page, *pageX, *pageY, *mode, *event), *p, *k, *t,
                       Pen{*style, *colour, *width});
    PLX_GUARD_END(undefinedLine())
}
