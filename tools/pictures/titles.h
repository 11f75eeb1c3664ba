// Where each picture's title sits, and the palette entries that titles are painted with.
#pragma once

#include <string_view>

#include "bitmap_font.h"
#include "picture.h"

namespace pictures {

// Entries 224..247 hold a title's colour from its top to its bottom; 248 its outline, 249 its
// drop shadow.
constexpr int kTitleFirst = 224;
constexpr int kTitleShades = 24;
constexpr int kTitleOutline = 248;
constexpr int kTitleShadow = 249;

struct TitleSpot {
  std::string_view text;
  int top;
  int scale;  // pixels per font cell
  constexpr int Left() const { return (kWidth - TextWidth(text, scale)) / 2; }
};

inline constexpr TitleSpot kPresentsTitle{"presents", 48, 5};
inline constexpr TitleSpot kMunchTitle{"munch!", 10, 6};
inline constexpr TitleSpot kEndTitle{"the end", 14, 5};

// Paints the title over the picture: drop shadow, a one-pixel outline, then the letters
// shaded from top to bottom through the title entries.
void DrawTitle(Picture& picture, const TitleSpot& spot);

}  // namespace pictures
