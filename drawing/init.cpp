// init.cpp - PLX_INIT: the drawing state every run starts from.
//
// Restores the settings' defaults on every call; the fonts, icon and logo are loaded by the
// first call and kept for the process. The compiler keeps its type names and messages, and the
// runtime and host their texts, as constant data of their own, so there are no tables to fill.
#include "drawing/fonts.h"
#include "base/settings.h"
#include "base/exported.h"
#include "plexida.h"

int32_t PLX_INIT(void) {
    resetSettingsDefaults();
    PLX_GUARD_BEGIN
    loadBuiltinResources();
    return 0;
    PLX_GUARD_END(kBadArgument)
}
