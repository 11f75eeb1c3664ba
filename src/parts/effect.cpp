/*
 * Keeps an unscaled palette and a brightness level, and derives the shown palette from both.
 * Either setter leads to Update, which raises changed_ only when the scaled colours really differ.
 */
#include "parts/effect.h"

#include <algorithm>

namespace parts {

void Effect::SetBasePalette(const Palette& base) {
  if (base == base_) return;
  base_ = base;
  Update();
}

void Effect::SetLevel(int level) {
  level = std::clamp(level, 0, kFullLevel);
  if (level == level_) return;
  level_ = level;
  Update();
}

// Takes base as already showing, so no change is flagged.
void Effect::AdoptPalette(const Palette& base) {
  base_ = base;
  shown_ = base;
  level_ = kFullLevel;
  changed_ = false;
}

void Effect::Update() {
  Palette next;
  for (std::size_t i = 0; i < next.size(); ++i) {
    next[i] = static_cast<std::uint8_t>(base_[i] * level_ / kFullLevel);
  }
  if (next != shown_) {
    shown_ = next;
    changed_ = true;
  }
}

// The darker fade wins; both lengths must be non-zero. With out_rows 12, 6 rows left give half
// brightness.
int FadeLevel(const SongMoment& song, int in_frames, int out_rows) {
  const int in = std::min(song.clock, in_frames) * kFullLevel / in_frames;
  const int out = song.rows_left * kFullLevel / out_rows;
  return std::clamp(std::min(in, out), 0, kFullLevel);
}

}  // namespace parts
