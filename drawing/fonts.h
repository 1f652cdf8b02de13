// fonts.h - the twelve built-in bitmap fonts and reading fonts from bytes or files.
//
// A font (the Font record of plexida.h) owns its glyph data and offsets, allocated with malloc,
// except the built-in fonts: available once PLX_INIT has run, each is read when first used and
// reads its glyphs in place from the program's resources (only its offsets are allocated); they
// are never freed. A font is
// checked whole when it is read: offsets that decrease or run past the data, or a glyph whose
// rows do not fit in its bytes, make the whole font empty. So every glyph of a loaded font
// can be read without further bounds checks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plexida.h"

constexpr int kFontSizes[6] = {12, 16, 24, 32, 40, 64};

// The sans family (Windows-1252) and the greek family (Greek letters in the symbol-font layout
// in place of the Latin ones), each in the six sizes.
struct FontSet {
    Font sans[6];
    Font greek[6];
};

// The process-wide font set, all twelve read; empty fonts until PLX_INIT has run.
FontSet& fontSet();
// The built-in font of the family and size; a size that is not one of kFontSizes is first
// mapped with pickFontSize.
const Font& builtinFont(bool greek, int size);

// Reads a font in the resource / file layout: 1024 bytes of 256 little-endian end offsets
// counted from the start of the bytes, then the glyph data. On any inconsistency the font is
// left empty and false returned. Earlier contents of `font` are released.
bool loadFontBytes(const uint8_t* bytes, size_t size, Font& font);
bool loadFontFile(const char* path, Font& font);
void freeFont(Font& font);

// Makes the twelve fonts available (each read when first used) and loads the icon and the logo
// from the built-in resources, the first time.
void loadBuiltinResources();
