// exports.cpp - the PLXA_ routines and PLXS_MENU of the C interface.
//
// Each takes its arguments by address (a few sizes by value, as declared in plexida.h) and
// hands them to the C++ form in animate.h or menu.h. A null target stands for the screen.
#include <string>
#include <vector>

#include "animation/animate.h"
#include "animation/menu.h"

PLX_API int32_t PLXA_PARTIALLINE(uint8_t** target, const Point* a, const Point* b, const Line* pen,
                                 int32_t* count, const int32_t* steps, const double* pencilLength,
                                 const uint32_t* strokeFlags) {
    return partialLine(*target, *a, *b, *pen, *count, *steps, *pencilLength, *strokeFlags);
}

PLX_API int32_t PLXA_ANIMATELINE(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                 const Point* a, const Point* b, const Line* pen,
                                 const float* duration, const double* pencilLength,
                                 const uint32_t* strokeFlags) {
    return animateLine(*target, *pageX, *pageY, *a, *b, *pen, *duration, *pencilLength,
                       *strokeFlags);
}

PLX_API int32_t PLXA_STARTLINE(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                               const Point* a, const Point* b, const Line* pen,
                               const float* duration, const double* pencilLength,
                               const uint32_t* strokeFlags) {
    return startLine(*target, *pageX, *pageY, *a, *b, *pen, *duration, *pencilLength,
                     *strokeFlags);
}

PLX_API int32_t PLXA_PARTIALARC(uint8_t** target, const Circle* k, int32_t* count,
                                const int32_t* steps, const double* compassLength,
                                const uint32_t* strokeFlags) {
    return partialArc(*target, *k, *count, *steps, *compassLength, *strokeFlags);
}

PLX_API int32_t PLXA_ANIMATEARC(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                const Circle* k, const float* duration,
                                const double* compassLength, const uint32_t* strokeFlags) {
    return animateArc(*target, *pageX, *pageY, *k, *duration, *compassLength, *strokeFlags);
}

PLX_API Line PLXA_ANIMATERIGHTANGLE(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                    const Line* l, const Point* p, const float* duration,
                                    double size, double rulerWidth, const uint32_t* squareColour,
                                    const uint32_t* rulerColour, int32_t* event) {
    return animateRightAngle(*target, *pageX, *pageY, *l, *p, *duration, size, rulerWidth,
                             *squareColour, *rulerColour, *event);
}

PLX_API Line PLXA_ANIMATEDRAWRIGHTANGLE(uint8_t** target, const int32_t* pageX,
                                        const int32_t* pageY, const Line* l, const Point* p,
                                        const float* duration, const Line* pen, double size,
                                        double rulerWidth, const uint32_t* squareColour,
                                        const uint32_t* rulerColour, const uint32_t* strokeFlags,
                                        int32_t* event) {
    return animateDrawRightAngle(*target, *pageX, *pageY, *l, *p, *duration, *pen, size,
                                 rulerWidth, *squareColour, *rulerColour, *strokeFlags, *event);
}

PLX_API Line PLXA_ANIMATEPARALLEL(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                  const Line* l, const Point* p, const float* duration,
                                  double size, double rulerWidth, const uint32_t* squareColour,
                                  const uint32_t* rulerColour, int32_t* event) {
    return animateParallel(*target, *pageX, *pageY, *l, *p, *duration, size, rulerWidth,
                           *squareColour, *rulerColour, *event);
}

PLX_API Line PLXA_ANIMATEDRAWPARALLEL(uint8_t** target, const int32_t* pageX,
                                      const int32_t* pageY, const Line* l, const Point* p,
                                      const float* duration, const Line* pen, double size,
                                      double rulerWidth, const uint32_t* squareColour,
                                      const uint32_t* rulerColour, const uint32_t* strokeFlags,
                                      int32_t* event) {
    return animateDrawParallel(*target, *pageX, *pageY, *l, *p, *duration, *pen, size, rulerWidth,
                               *squareColour, *rulerColour, *strokeFlags, *event);
}

PLX_API Line PLXA_ANIMATEPROTRACTOR(uint8_t** target, const int32_t* pageX, const int32_t* pageY,
                                    const Line* l, const Point* p, const double* angle,
                                    const float* duration, double diameter, const Line* pen,
                                    const uint32_t* strokeFlags, int32_t* event) {
    return animateProtractor(*target, *pageX, *pageY, *l, *p, *angle, *duration, diameter, *pen,
                             *strokeFlags, *event);
}

PLX_API int32_t PLXS_MENU(const char* const* items, const int32_t* count) {
    if (items == nullptr || count == nullptr || *count < 1) return -1;
    std::vector<std::string> texts;
    texts.reserve(size_t(*count));
    for (int32_t i = 0; i < *count; ++i) texts.emplace_back(items[i] ? items[i] : "");
    return showMenu(texts);
}
