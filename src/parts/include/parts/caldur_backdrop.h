// What moves behind CALDUR's pages: a tiled marble of bramble-coloured bands turning and
// zooming with the song, crossed by three copper bars, and a panel where it shows dimmed so
// that the text on it stays readable. Every frame is a function of its song moment alone.
#pragma once

#include <cstdint>
#include <vector>

#include "parts/effect.h"
#include "parts/song_moment.h"

namespace parts {

// The backdrop's share of the palette: the marble's shades, the bars' shades, and the same
// dimmed for the panel (entry kDimmed + i is entry 2 i at a third of its brightness).
inline constexpr int kMarble = 1;    // 1..63
inline constexpr int kBars = 64;     // 64..127
inline constexpr int kDimmed = 128;  // 128..191

// A rectangle of the screen, edges included.
struct ScreenRect {
  int left, top, right, bottom;
};

class CaldurBackdrop {
 public:
  CaldurBackdrop();
  // Draws the part of `window` for `song` (the rest of `screen` stays as it is), the pixels
  // inside `panel` dimmed.
  void Draw(const SongMoment& song, ScreenRect window, ScreenRect panel,
            std::uint8_t* screen) const;
  // Sets entries 1..191 of `palette` to colour scheme `scheme` (any number: the schemes take
  // turns), lit up by `flash` (0 none .. 64 white).
  static void Colours(int scheme, int flash, Palette& palette);

  static constexpr int kSchemes = 5;

 private:
  std::vector<std::uint8_t> marble_;  // 256 x 256 shades 0..63, tiling both ways
};

}  // namespace parts
