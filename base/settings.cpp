// settings.cpp - the global drawing settings and their defaults.
#include "base/settings.h"

Settings settings;

void resetSettingsDefaults() {
    Settings fresh;
    fresh.iconHandle = settings.iconHandle;
    fresh.instanceHandle = settings.instanceHandle;
    fresh.logoImage = settings.logoImage;
    fresh.textFrom = settings.textFrom;
    fresh.textTo = settings.textTo;
    settings = fresh;
}
