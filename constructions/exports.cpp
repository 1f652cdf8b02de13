// exports.cpp - the PLXS_MAKE... constructions of the C interface: every argument by address,
// handed to the C++ forms of constructions.h. A null page pointer stands for the screen.
#include "constructions/constructions.h"
#include "base/exported.h"
#include "geometry/geometry.h"

PLX_API Line PLXS_MAKELINE(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                           const Point* p1, const Point* p2, const int32_t* style,
                           const int32_t* colour, const int32_t* width, const int32_t* mode,
                           int32_t* event) {
    if (!allGiven(pageX, pageY, p1, p2, style, colour, width, mode, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return makeLine(screenOr(page), *pageX, *pageY, *p1, *p2, *style, *colour, *width, *mode, *event);
    PLX_GUARD_END(undefinedLine())
}

PLX_API Line PLXS_MAKELINEPOLAR(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                const Point* p, const Line* l, const int32_t* angle,
                                const int32_t* style, const int32_t* colour, const int32_t* width,
                                const int32_t* mode, int32_t* event) {
    if (!allGiven(pageX, pageY, p, l, angle, style, colour, width, mode, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return makeLinePolar(screenOr(page), *pageX, *pageY, *p, *l, *angle, *style, *colour, *width, *mode,
                         *event);
    PLX_GUARD_END(undefinedLine())
}

PLX_API Line PLXS_MAKESTARTLINE(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                const Point* p, Point* q, const int32_t* angle,
                                const int32_t* length, const int32_t* style, const int32_t* colour,
                                const int32_t* width, const int32_t* mode, int32_t* event) {
    if (!allGiven(pageX, pageY, p, q, angle, length, style, colour, width, mode, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return makeStartLine(screenOr(page), *pageX, *pageY, *p, *q, *angle, *length, *style, *colour, *width,
                         *mode, *event);
    PLX_GUARD_END(undefinedLine())
}

PLX_API Circle PLXS_MAKECIRCLEP(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                const Point* z, const Point* p, const int32_t* colour,
                                const int32_t* width, const int32_t* start, const int32_t* end,
                                const int32_t* mode, int32_t* event) {
    if (!allGiven(pageX, pageY, z, p, colour, width, start, end, mode, event)) return undefinedCircle();
    PLX_GUARD_BEGIN
    return makeCircleP(screenOr(page), *pageX, *pageY, *z, *p, *colour, *width, *start, *end, *mode,
                       *event);
    PLX_GUARD_END(undefinedCircle())
}

PLX_API Circle PLXS_MAKECIRCLETANGENT(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                      const Point* z, const Line* l, const int32_t* colour,
                                      const int32_t* width, const int32_t* start,
                                      const int32_t* end, const int32_t* mode, int32_t* event) {
    if (!allGiven(pageX, pageY, z, l, colour, width, start, end, mode, event)) return undefinedCircle();
    PLX_GUARD_BEGIN
    return makeCircleTangent(screenOr(page), *pageX, *pageY, *z, *l, *colour, *width, *start, *end, *mode,
                             *event);
    PLX_GUARD_END(undefinedCircle())
}

PLX_API Circle PLXS_MAKEARC(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                            const Point* z, const Point* p, const int32_t* colour,
                            const int32_t* width, const int32_t* span, const int32_t* mode,
                            int32_t* event) {
    if (!allGiven(pageX, pageY, z, p, colour, width, span, mode, event)) return undefinedCircle();
    PLX_GUARD_BEGIN
    return makeArc(screenOr(page), *pageX, *pageY, *z, *p, *colour, *width, *span, *mode, *event);
    PLX_GUARD_END(undefinedCircle())
}

PLX_API Circle PLXS_MAKEARCLINES(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                                 const Line* l1, const Line* l2, const int32_t* radius,
                                 const int32_t* colour, const int32_t* width,
                                 const int32_t* mode, int32_t* event) {
    if (!allGiven(pageX, pageY, l1, l2, radius, colour, width, mode, event)) return undefinedCircle();
    PLX_GUARD_BEGIN
    return makeArcLines(screenOr(page), *pageX, *pageY, *l1, *l2, *radius, *colour, *width, *mode, *event);
    PLX_GUARD_END(undefinedCircle())
}

PLX_API Line PLXS_MAKEMIDLINE(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                              const Point* a, const Point* b, const int32_t* style,
                              const int32_t* colour, const int32_t* width, const int32_t* mode,
                              int32_t* event) {
    if (!allGiven(pageX, pageY, a, b, style, colour, width, mode, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return makeMidLine(screenOr(page), *pageX, *pageY, *a, *b, *style, *colour, *width, *mode, *event);
    PLX_GUARD_END(undefinedLine())
}

PLX_API Line PLXS_MAKEBISECTOR(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                               const Line* l1, const Line* l2, const int32_t* style,
                               const int32_t* colour, const int32_t* width, const int32_t* mode,
                               int32_t* event) {
    if (!allGiven(pageX, pageY, l1, l2, style, colour, width, mode, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return makeBisector(screenOr(page), *pageX, *pageY, *l1, *l2, *style, *colour, *width, *mode, *event);
    PLX_GUARD_END(undefinedLine())
}

PLX_API Line PLXS_MAKETANGENT(uint8_t** page, const int32_t* pageX, const int32_t* pageY,
                              const Point* p, const Circle* k, Line* t, const int32_t* style,
                              const int32_t* colour, const int32_t* width, const int32_t* mode,
                              int32_t* event) {
    if (!allGiven(pageX, pageY, p, k, t, style, colour, width, mode, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return makeTangent(screenOr(page), *pageX, *pageY, *p, *k, *t, *style, *colour, *width, *mode, *event);
    PLX_GUARD_END(undefinedLine())
}
