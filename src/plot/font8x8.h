// The 8 x 8 bitmap font of the plot's texts: this program's own glyphs for
// the printable ASCII characters, capitals and digits 5 wide and 7 high in
// columns 1 to 5 and rows 0 to 6, descenders in row 7.
#pragma once

#include <cstdint>

constexpr int GlyphSize = 8;

// The eight rows of a character's glyph, top first; bit 7 of a row is its
// leftmost pixel. Characters outside 32..126 get a hollow box.
const std::uint8_t* GlyphRows(unsigned char character);
