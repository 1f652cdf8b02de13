// settings.h - the one process-wide record of drawing settings.
//
// Every field has the default below; the initialisation routine of the drawing layer restores
// the defaults before every run (the handles and the text box excepted). Colours are 0x00RRGGBB,
// -1 in an instrument colour stands for the colour of the object being drawn. "High" is bits
// 16-31 of a field, "low" bits 0-15. Pauses are milliseconds.
#pragma once

#include <cstdint>

#include "platform/halves.h"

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
};

// The global settings record.
extern Settings settings;

// Restores every field that has a default (the handles and the text box keep their values).
void resetSettingsDefaults();

