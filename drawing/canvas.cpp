// canvas.cpp - papering a canvas: its pixels and, on the page, its figure.
#include "drawing/canvas.h"

#include "drawing/raster.h"

void Canvas::paper(uint32_t colour) const {
    if (image == nullptr) return;
    drawLine(image, 0, 0, imageWidth(image) - 1, imageHeight(image) - 1, colour, LineKind::FilledBox);
    figurePaper(image, colour);
}
