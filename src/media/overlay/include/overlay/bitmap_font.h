// The overlay's bitmap font: 5 x 7 glyphs on a 6 x 9 cell, digits, letters and a few symbols;
// anything else is drawn as a question mark. Capitals fill the top 7 rows of the cell; g, p, q
// and y reach 2 rows lower.
#pragma once

#include <string_view>

#include "overlay/canvas.h"

namespace overlay {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kCellWidth = 6;
inline constexpr int kCellHeight = 9;

// The glyph's rows, top first; bit 4 of each is the leftmost pixel.
const unsigned char* glyph_rows(char c);
// How many rows below the cell's top the glyph's first row sits.
int glyph_drop(char c);

// Draws `text` with its first cell's top left at (x, y), every font pixel a `scale` x `scale`
// block. Returns the x just after the last cell.
int draw_text(const Canvas& canvas, int x, int y, std::string_view text, Argb colour, int scale);

}  // namespace overlay
