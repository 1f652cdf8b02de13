// settings.h - the one process-wide record of drawing settings.
//
// Every field has the default below; the initialisation routine of the drawing layer restores
// the defaults before every run (the handles and the text box excepted). Colours are 0x00RRGGBB,
// -1 in an instrument colour stands for the colour of the object being drawn. "High" is bits
// 16-31 of a field, "low" bits 0-15. Pauses are milliseconds.
#pragma once

#include <cstdint>

#include "base/halves.h"

struct Settings {
    float frameSeconds = 0.05f;          // frame period of every animation, seconds (frameMillis / 1000)
    int32_t toolPause = 2000;            // pause after an instrument move
    const void* iconHandle = nullptr;    // the application icon, loaded once
    const void* instanceHandle = nullptr;// where the icon was loaded from
    const uint8_t* logoImage = nullptr;  // the logo, usable directly as an image buffer
    int32_t frameMillis = 50;            // frame period, ms
    int32_t stepPause = 2000;            // pause after a construction step; one animated stroke lasts this long
    uint32_t paperColour = 0xFFFFFF;     // background of the page
    uint32_t textColour = 0;             // default colour of script text
    int32_t styleDefaults = int32_t(0xFFFF0000u); // high: default line style; low: default point shape
    uint32_t lineColour = 0x010101;      // default colour of new points, lines and circles
    int32_t lineWidth = 1;               // low: default pen width
    int32_t pointDefaults = 0x00080A00;  // high: point size; low: span of short compass arcs, 1/256 degree
    int32_t toolSizes = 0x00A000A0;      // low: pencil length; high: set-square size
    int32_t rulerWidth = 50;             // low: ruler width
    uint32_t pencilColour = 0xFFFFFFFFu; // pencil outline (-1: the object's colour)
    uint32_t compassColour = 0xB0B0B0;
    uint32_t squareColour = 0x0000B0;
    uint32_t protractorColour = 0x0000B0;
    uint32_t rulerColour = 0x0000B0;
    uint32_t auxColour = 0xC0C0C0;       // construction aids: short compass arcs, auxiliary lines
    int32_t viewOrigin = 0;              // low: x, high: y of the page's top-left corner on the screen
    int32_t viewSize = 0x02800168;       // low: width, high: height of the page
    int32_t textFrom = 0;                // low: x, high: y of the text box (not reset between runs)
    int32_t textTo = 0;                  // low: width, high: height of the text box (not reset)
    uint32_t menuColour = 0xC0C0C0;      // menus and control bar background
    uint32_t menuTextColour = 0;
    uint32_t menuSelColour = 0x000080;
    uint32_t menuSelTextColour = 0xFFFFFF;

    // The packed fields by name; nothing else splits them.
    int16_t lineStyle() const { return int16_t(highHalf(styleDefaults)); }  // of a new line
    int16_t pointShape() const { return int16_t(lowHalf(styleDefaults)); }  // of a new point
    int16_t penWidth() const { return int16_t(lowHalf(lineWidth)); }        // of a new line or circle
    int16_t pointSize() const { return int16_t(highHalf(pointDefaults)); }
    int32_t arcSpan() const { return lowHalf(pointDefaults); }              // 1/256 degree
    int32_t pencilLength() const { return lowHalf(toolSizes); }
    int32_t squareSize() const { return highHalf(toolSizes); }
    int32_t rulerBreadth() const { return lowHalf(rulerWidth); }
    int32_t viewX() const { return lowHalf(viewOrigin); }
    int32_t viewY() const { return highHalf(viewOrigin); }
    int32_t viewWidth() const { return lowHalf(viewSize); }
    int32_t viewHeight() const { return highHalf(viewSize); }
    void setViewSize(int32_t width, int32_t height) { viewSize = packHalves(width, height); }
    // The text box reads its halves unsigned.
    int32_t textX() const { return lowUnsigned(textFrom); }
    int32_t textY() const { return highUnsigned(textFrom); }
    int32_t textWidth() const { return lowUnsigned(textTo); }
    int32_t textHeight() const { return highUnsigned(textTo); }
    // Stored as given: x and width are not cut to 16 bits, so a negative one fills the high half.
    void setTextBox(int32_t x, int32_t y, int32_t width, int32_t height) {
        textFrom = int32_t(uint32_t(x) | (uint32_t(y) << 16));
        textTo = int32_t(uint32_t(width) | (uint32_t(height) << 16));
    }
};

// The global settings record.
extern Settings settings;

// Restores every field that has a default (the handles and the text box keep their values).
void resetSettingsDefaults();

