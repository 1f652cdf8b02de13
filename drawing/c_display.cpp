// c_display.cpp - what a C caller needs beside the drawing routines: the headless display it can
// open and close itself, the screen's image, the built-in fonts and the pauses.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "drawing/fonts.h"
#include "base/settings.h"
#include "base/exported.h"
#include "platform/display.h"
#include "plexida.h"

// Opens a headless display of width x height. It returns kBadArgument for a missing pointer and -1
// for a size outside 1 .. the display maximum or for a failed reset or open. It returns 0 on
// success.
int32_t PLXD_OPENHEADLESS(const int32_t* width, const int32_t* height, const double* maxSeconds) {
    if (!allGiven(width, height, maxSeconds)) return kBadArgument;
    PLX_GUARD_BEGIN
    int maxWidth = 0, maxHeight = 0;
    displayMaxSize(maxWidth, maxHeight);
    if (*width < 1 || *height < 1 || *width > maxWidth || *height > maxHeight) return -1;
    // A limit of zero or below falls back to 600 seconds.
    double limit = *maxSeconds > 0 ? *maxSeconds : 600;  // also NaN
    std::string error;
    if (!displayResetHeadless("", error, limit)) return -1;
    return displayOpen(*width, *height) ? 0 : -1;
    PLX_GUARD_END(kBadArgument)
}

// Shuts the display down and reports 0 whatever the display's state.
int32_t PLXD_CLOSEDISPLAY(void) {
    displayShutdown();
    return 0;
}

uint8_t* PLXD_SCREEN(void) { return displayScreen(); }

int32_t PLXD_BUILTINFONT(const int32_t* family, const int32_t* size, Font* font) {
    if (!allGiven(family, size, font)) return kBadArgument;
    PLX_GUARD_BEGIN
    freeFont(*font);
    loadBuiltinResources();
    // A family of 1 picks one built-in set; any other value picks the other.
    const Font& source = builtinFont(*family == 1, *size);
    // Only a source with all 256 offsets is copied; otherwise the result is -1.
    if (source.offsetCount != 256 || source.offsets == nullptr) return -1;
    Font copy{};
    copy.offsets = static_cast<int32_t*>(std::malloc(256 * sizeof(int32_t)));
    // At least one byte is requested, so a font with no glyph data does not get a null pointer
    // that would be taken for a failed allocation.
    copy.glyphData = static_cast<uint8_t*>(std::malloc(std::max<size_t>(1, size_t(source.glyphDataSize))));
    if (copy.offsets == nullptr || copy.glyphData == nullptr) {
        freeFont(copy);
        return kBadArgument;
    }
    std::memcpy(copy.offsets, source.offsets, 256 * sizeof(int32_t));
    if (source.glyphDataSize > 0) std::memcpy(copy.glyphData, source.glyphData, size_t(source.glyphDataSize));
    copy.glyphDataSize = source.glyphDataSize;
    copy.offsetCount = 256;
    *font = copy;
    return 0;
    PLX_GUARD_END(kBadArgument)
}

int32_t PLXD_SETPAUSES(const int32_t* stepPause, const int32_t* toolPause, const int32_t* frameMillis) {
    if (!allGiven(stepPause, toolPause, frameMillis)) return kBadArgument;
    // A negative value leaves its setting unchanged, and so does a frame time below 1 ms. The
    // seconds are kept in step with it, so 40 ms becomes 0.04.
    if (*stepPause >= 0) settings.stepPause = *stepPause;
    if (*toolPause >= 0) settings.toolPause = *toolPause;
    if (*frameMillis >= 1) {
        settings.frameMillis = *frameMillis;
        settings.frameSeconds = float(*frameMillis) / 1000.0f;
    }
    return 0;
}

int32_t PLXD_GETPAUSES(int32_t* stepPause, int32_t* toolPause, int32_t* frameMillis) {
    if (!allGiven(stepPause, toolPause, frameMillis)) return kBadArgument;
    *stepPause = settings.stepPause;
    *toolPause = settings.toolPause;
    *frameMillis = settings.frameMillis;
    return 0;
}
