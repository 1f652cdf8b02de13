// exports.cpp - the PLXA_ routines and PLXS_MENU of the C interface.
//
// Each takes its arguments by address (a few sizes by value, as declared in plexida.h), gathers
// the target and its position into a Canvas (a Stage for the instrument moves, with the caller's
// event) and hands them to the C++ form in animate.h or menu.h. A null target stands for the
// screen.
#include <string>
#include <vector>

#include "animation/animate.h"
#include "animation/menu.h"
#include "base/exported.h"
#include "geometry/geometry.h"

namespace {

// The stage of an instrument move: the target at its screen position, the caller's event.
Stage moveStage(uint8_t** target, int32_t pageX, int32_t pageY, int32_t& event) {
    // The stage carries the caller's event word, which each move sets to 0 on entry and then to
    // any event that broke in. Its mode is kInstruments, though the moves do not look at the mode.
    return Stage{Canvas{screenOr(target), pageX, pageY}, kInstruments, event};
}

}  // namespace

// No page position is taken because the stroke is only drawn into the target. *count is written
// back: partialLine adds one per call, so a caller drawing frame by frame passes the same variable
// each time. With steps = 4, counts 1 to 4 draw a quarter, a half, three quarters and the whole
// segment, and a fifth call returns -1.
PLX_API int32_t PLXA_PARTIALLINE(uint8_t** target, const Point* a, const Point* b, const Line* pen,
                                 int32_t* count, const int32_t* steps, const double* pencilLength,
                                 const uint32_t* strokeFlags) {
    // Every pointer except target is checked before anything is dereferenced. A null target is
    // allowed because it stands for the screen.
    if (!allGiven(a, b, pen, count, steps, pencilLength, strokeFlags)) return kBadArgument;
    PLX_GUARD_BEGIN
    return partialLine(screenOr(target), *a, *b, *pen, *count, *steps, *pencilLength, *strokeFlags);
    PLX_GUARD_END(kBadArgument)
}

// The float duration widens to double on the call. pageX and pageY place the page on the screen
// when each frame is presented.
PLX_API int32_t PLXA_ANIMATELINE(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                 const Point* a, const Point* b, const Line* pen,
                                 const float* duration, const double* pencilLength,
                                 const uint32_t* strokeFlags) {
    if (!allGiven(pageX, pageY, a, b, pen, duration, pencilLength, strokeFlags)) return kBadArgument;
    PLX_GUARD_BEGIN
    return animateLine(Canvas{screenOr(target), *pageX, *pageY}, *a, *b, *pen, *duration, *pencilLength,
                       *strokeFlags);
    PLX_GUARD_END(kBadArgument)
}

// Takes the same arguments as PLXA_ANIMATELINE; only the C++ routine it calls differs, and that
// routine adds the pause and the end-point mark.
PLX_API int32_t PLXA_STARTLINE(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                               const Point* a, const Point* b, const Line* pen,
                               const float* duration, const double* pencilLength,
                               const uint32_t* strokeFlags) {
    if (!allGiven(pageX, pageY, a, b, pen, duration, pencilLength, strokeFlags)) return kBadArgument;
    PLX_GUARD_BEGIN
    return startLine(Canvas{screenOr(target), *pageX, *pageY}, *a, *b, *pen, *duration, *pencilLength,
                     *strokeFlags);
    PLX_GUARD_END(kBadArgument)
}

// *count may be rewritten for a short arc. For a span of 0.1 radian, count 1 becomes round(1 /
// 0.3) = 3, and the caller sees 3.
PLX_API int32_t PLXA_PARTIALARC(uint8_t** target, const Circle* k, int32_t* count,
                                const int32_t* steps, const double* compassLength,
                                const uint32_t* strokeFlags) {
    if (!allGiven(k, count, steps, compassLength, strokeFlags)) return kBadArgument;
    PLX_GUARD_BEGIN
    return partialArc(screenOr(target), *k, *count, *steps, *compassLength, *strokeFlags);
    PLX_GUARD_END(kBadArgument)
}

// The arc comes from k alone: its centre, radius and start and end angles.
PLX_API int32_t PLXA_ANIMATEARC(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                const Circle* k, const float* duration,
                                const double* compassLength, const uint32_t* strokeFlags) {
    if (!allGiven(pageX, pageY, k, duration, compassLength, strokeFlags)) return kBadArgument;
    PLX_GUARD_BEGIN
    return animateArc(Canvas{screenOr(target), *pageX, *pageY}, *k, *duration, *compassLength, *strokeFlags);
    PLX_GUARD_END(kBadArgument)
}

// size and rulerWidth come by value, as declared in plexida.h, so allGiven does not check them.
// The colours and the event come by address.
PLX_API Line PLXA_ANIMATERIGHTANGLE(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                    const Line* l, const Point* p, const float* duration,
                                    double size, double rulerWidth, const uint32_t* squareColour,
                                    const uint32_t* rulerColour, int32_t* event) {
    // A missing argument returns the undefined line and leaves *event as the caller set it.
    if (!allGiven(pageX, pageY, l, p, duration, squareColour, rulerColour, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return animateRightAngle(moveStage(target, *pageX, *pageY, *event), *l, *p, *duration,
                             SquareAndRuler{size, rulerWidth, *squareColour, *rulerColour});
    PLX_GUARD_END(undefinedLine())
}

// strokeFlags become the pencil's flags for the segment drawn after the square has moved. They do
// not affect the square or the ruler.
PLX_API Line PLXA_ANIMATEDRAWRIGHTANGLE(uint8_t** target, const int32_t* pageX,
                                        const int32_t* pageY, const Line* l, const Point* p,
                                        const float* duration, const Line* pen, double size,
                                        double rulerWidth, const uint32_t* squareColour,
                                        const uint32_t* rulerColour, const uint32_t* strokeFlags,
                                        int32_t* event) {
    // Any missing pointer returns the undefined line before anything is drawn.
    if (!allGiven(pageX, pageY, l, p, duration, pen, squareColour, rulerColour, strokeFlags, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return animateDrawRightAngle(moveStage(target, *pageX, *pageY, *event), *l, *p, *duration, *pen,
                                 SquareAndRuler{size, rulerWidth, *squareColour, *rulerColour},
                                 *strokeFlags);
    PLX_GUARD_END(undefinedLine())
}

PLX_API Line PLXA_ANIMATEPARALLEL(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                  const Line* l, const Point* p, const float* duration,
                                  double size, double rulerWidth, const uint32_t* squareColour,
                                  const uint32_t* rulerColour, int32_t* event) {
    if (!allGiven(pageX, pageY, l, p, duration, squareColour, rulerColour, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return animateParallel(moveStage(target, *pageX, *pageY, *event), *l, *p, *duration,
                           SquareAndRuler{size, rulerWidth, *squareColour, *rulerColour});
    PLX_GUARD_END(undefinedLine())
}

// Same argument layout as PLXA_ANIMATEDRAWRIGHTANGLE. Here the pencil draws along the parallel,
// centred on p.
PLX_API Line PLXA_ANIMATEDRAWPARALLEL(uint8_t** target, const int32_t* pageX,
                                      const int32_t* pageY, const Line* l, const Point* p,
                                      const float* duration, const Line* pen, double size,
                                      double rulerWidth, const uint32_t* squareColour,
                                      const uint32_t* rulerColour, const uint32_t* strokeFlags,
                                      int32_t* event) {
    if (!allGiven(pageX, pageY, l, p, duration, pen, squareColour, rulerColour, strokeFlags, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return animateDrawParallel(moveStage(target, *pageX, *pageY, *event), *l, *p, *duration, *pen,
                               SquareAndRuler{size, rulerWidth, *squareColour, *rulerColour},
                               *strokeFlags);
    PLX_GUARD_END(undefinedLine())
}

// diameter comes by value. With strokeFlags of 0 only the final pencil stroke runs; its colour is
// then taken from pen rather than the flags.
PLX_API Line PLXA_ANIMATEPROTRACTOR(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                    const Line* l, const Point* p, const double* angle,
                                    const float* duration, double diameter, const Line* pen,
                                    const uint32_t* strokeFlags, int32_t* event) {
    // angle is checked here because it comes by address, unlike diameter.
    if (!allGiven(pageX, pageY, l, p, angle, duration, pen, strokeFlags, event)) return undefinedLine();
    PLX_GUARD_BEGIN
    return animateProtractor(moveStage(target, *pageX, *pageY, *event), *l, *p, *angle, *duration,
                             diameter, *pen, *strokeFlags);
    PLX_GUARD_END(undefinedLine())
}

// count comes by address and items by value, as an array of count C strings.
PLX_API int32_t PLXS_MENU(const char* const* items, const int32_t* count) {
    // items may be null only when *count is 0 or negative. Such a call passes this check and is
    // then refused by the next line.
    if (!allGiven(count) || (items == nullptr && *count > 0)) return kBadArgument;
    // No items gives -1, the same result as a cancelled menu, and nothing is drawn.
    if (*count < 1) return -1;
    PLX_GUARD_BEGIN
    std::vector<std::string> texts;
    // *count is at least 1 here, so the size_t conversion cannot wrap.
    texts.reserve(size_t(*count));
    // A null item becomes an empty string. Its row then shows no text but can still be selected
    // with the arrow keys or a click.
    for (int32_t i = 0; i < *count; ++i) texts.emplace_back(items[i] ? items[i] : "");
    // The result is an index from 0 to *count - 1, or -1 when the menu was cancelled or the window
    // closed.
    return showMenu(texts);
    PLX_GUARD_END(kBadArgument)
}
