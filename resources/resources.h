// resources.h - the built-in resources: the twelve fonts, the logo and the icon, embedded in
// the library at build time from the files under resources/fonts and resources/images (made by
// tools/fontgen).
//
// Types and names: "myFont" "sans12" ... "sans64", "greek12" ... "greek64" (font layout: 256
// little-endian end offsets counted from the resource's start, then the glyphs); "myBMP"
// "logo16" (an image buffer, 215 x 60, 5-6-5); "myIcon" "appIcon" (an image buffer, 32 x 32,
// 4 bytes per pixel 0x00RRGGBB, 0xFF00FF outside the icon's shape). The bytes are 4-byte aligned,
// read-only and live as long as the program.
#pragma once

#include <cstddef>
#include <cstdint>

struct Resource {
    const uint8_t* bytes = nullptr;  // nullptr when there is no such resource
    size_t size = 0;
};

Resource findResource(const char* type, const char* name);
