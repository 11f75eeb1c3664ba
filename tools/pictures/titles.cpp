/*
 * Draws a title in two passes: glyph cells are scaled up into a screen-sized mask, then each
 * screen pixel is tested against it. The mask must be complete before painting, because outline
 * and shadow depend on neighbouring pixels. Pixels that match no test keep the picture beneath.
 */
#include "titles.h"

#include <vector>

namespace pictures {
namespace {

// The title's lit pixels as a mask the size of the screen.
std::vector<bool> TitleMask(const TitleSpot& spot) {
  std::vector<bool> mask(kWidth * kHeight, false);
  const int left = spot.Left();
  for (std::size_t i = 0; i < spot.text.size(); ++i) {
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (!GlyphLit(spot.text[i], col, row)) continue;
        const int x0 = left + (static_cast<int>(i) * kGlyphAdvance + col) * spot.scale;
        const int y0 = spot.top + row * spot.scale;
        for (int y = y0; y < y0 + spot.scale; ++y) {
          for (int x = x0; x < x0 + spot.scale; ++x) {
            // Clipping both axes stops a column past the right border from landing in the next row
            // of the mask.
            if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) mask[y * kWidth + x] = true;
          }
        }
      }
    }
  }
  return mask;
}

// Off-screen points count as unlit, so callers can probe past the borders.
bool Lit(const std::vector<bool>& mask, int x, int y) {
  return x >= 0 && x < kWidth && y >= 0 && y < kHeight && mask[y * kWidth + x];
}

}  // namespace

void DrawTitle(Picture& picture, const TitleSpot& spot) {
  const std::vector<bool> mask = TitleMask(spot);
  const int shadow = spot.scale / 2 + 1;
  const int height = kGlyphHeight * spot.scale;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (Lit(mask, x, y)) {
        // The shade follows the letter's x-height band, so every letter shares one gradient.
        const int band = (y - spot.top - 2 * spot.scale) * kTitleShades / (5 * spot.scale);
        // With top 48 and scale 5, row 58 gives shade 0, row 70 gives 12 * 24 / 25 = 11 and row 82
        // gives 23; rows beyond take the nearer end.
        const int shade = band < 0 ? 0 : band >= kTitleShades ? kTitleShades - 1 : band;
        picture.At(x, y) = static_cast<std::uint8_t>(kTitleFirst + shade);
        continue;
      }
      bool edge = false;
      for (int dy = -1; dy <= 1 && !edge; ++dy) {
        for (int dx = -1; dx <= 1 && !edge; ++dx) edge = Lit(mask, x + dx, y + dy);
      }
      if (edge) {
        picture.At(x, y) = kTitleOutline;
      } else if (Lit(mask, x - shadow, y - shadow) && y < spot.top + height + shadow) {
        picture.At(x, y) = kTitleShadow;
      }
    }
  }
}

}  // namespace pictures
