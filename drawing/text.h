// text.h - drawing and measuring text in a bitmap font.
//
// Text is bytes (Windows-1252); byte c is drawn with glyph c of the font, glyph by glyph, each
// through a temporary image in the target's pixel format blitted in transparent mode. Positions
// are the top-left pixel of a glyph cell; the pen moves right by each glyph's width. A colour
// equal to the target's mask colour is not drawn, so that back colour makes a transparent
// background. Fonts must come from fonts.h (checked when read).
#pragma once

#include <cstdint>
#include <string_view>

#include "plexida.h"

// The glyph image of byte c, or nullptr when the glyph (or the font) is empty.
const uint8_t* fontGlyph(const Font& font, uint8_t c);
int glyphWidth(const Font& font, uint8_t c);
// The height of glyph 0: the line height of the font (0 for an empty font).
int fontLineHeight(const Font& font);

// Draws one 1-bit glyph image at (x, y); nothing on a target that is not 1, 2 or 4 bytes per
// pixel. The glyph's rows must all be present.
void putGlyph(uint8_t* target, const uint8_t* glyph, int x, int y, uint32_t ink, uint32_t back);
void printText(uint8_t* target, std::string_view text, const Font& font, int x, int y,
               uint32_t ink, uint32_t back);
int stringWidth(std::string_view text, const Font& font);

// Finds where the line starting at pos ends for a width limit; moves pos to the start of the
// next line, sets *lineEnd (when given) one past the line's last byte to draw, and returns the
// break: 13 or 10 (a carriage return, a CR LF pair or a line feed, wherever it stands, the
// line's first byte included; none of them is drawn), the byte (<= 32) the line broke at, -1 (a
// word cut at the limit) or 0 (the text ended). The first byte of the line does not count
// against the limit.
int wrapLine(std::string_view text, int& pos, int limit, const Font& font, int* lineEnd = nullptr);
// Draws the text word-wrapped into the box (see PLXD_LINEWRAP).
void lineWrap(uint8_t* target, std::string_view text, const Font& font, int x, int y, int width,
              int height, uint32_t ink, uint32_t back);
