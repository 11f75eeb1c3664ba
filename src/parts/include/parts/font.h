// A small 5 x 7 capital font of our own, for titles and credits.
#pragma once

#include <cstdint>
#include <string_view>

namespace parts {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphAdvance = 6;

// Row r (0 at the top) of the glyph for `c` as five bits, bit 4 the leftmost pixel. Lower-case
// letters use the capitals; unknown characters are blank.
std::uint8_t GlyphRow(char c, int r);

// Width in pixels of `text` at `scale` (the last glyph's trailing gap left out).
int TextWidth(std::string_view text, int scale);

// Calls plot(x, y) for each lit pixel of `text` drawn at (x, y) with `scale` x `scale` pixels per
// font pixel.
template <class Plot>
void ForEachTextPixel(std::string_view text, int x, int y, int scale, Plot plot) {
  for (char c : text) {
    for (int r = 0; r < kGlyphHeight; ++r) {
      const std::uint8_t bits = GlyphRow(c, r);
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (!(bits & (0x10 >> col))) continue;
        for (int sy = 0; sy < scale; ++sy) {
          for (int sx = 0; sx < scale; ++sx) plot(x + col * scale + sx, y + r * scale + sy);
        }
      }
    }
    x += kGlyphAdvance * scale;
  }
}

}  // namespace parts
