// One of our parts as a frame-by-frame effect: it draws each frame into a screen buffer and
// keeps the palette the frame is to be shown with.
#pragma once

#include <array>
#include <cstdint>

#include "parts/song_moment.h"

namespace parts {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr std::uint32_t kScreenBytes = 64000;

// 256 triples red, green, blue of 0..63, the DAC's layout.
using Palette = std::array<std::uint8_t, 768>;

// Fade levels run from 0 (black) to kFullLevel.
inline constexpr int kFullLevel = 32;

class Effect {
 public:
  virtual ~Effect() = default;
  // Called once with the screen as the part found it (mode 13h already set, or the screen the
  // part continues from).
  virtual void Begin(const std::uint8_t* /*screen*/) {}
  // For a part that continues from another's screen but finds mode 13h not set (it runs on its
  // own): draws the screen it would have found into `screen` (cleared) and sets the palette.
  virtual void MakeStartScreen(std::uint8_t* /*screen*/) {}
  // Draws the frame for `song` into the 64000-byte `screen`; may change the palette. Motion
  // follows song.clock, so the same moments give the same frames.
  virtual void Draw(const SongMoment& song, std::uint8_t* screen) = 0;

  const Palette& palette() const { return shown_; }
  // Whether the palette changed since the last call.
  bool TakePaletteChange() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
  }

 protected:
  // The palette at full level, and the level it is shown at.
  void SetBasePalette(const Palette& base);
  void SetLevel(int level);
  // Takes `base` as the palette already loaded (shown at full level), without a change.
  void AdoptPalette(const Palette& base);
  // Marks the palette as changed, to be loaded with the next frame.
  void MarkPaletteChanged() { changed_ = true; }

 private:
  void Update();
  Palette base_{};
  Palette shown_{};
  int level_ = kFullLevel;
  bool changed_ = false;
};

// The usual fade: in over the part's first `in_frames` of song time, out over its last rows.
int FadeLevel(const SongMoment& song, int in_frames = 48, int out_rows = 12);

// Song time since the previous frame (at least 1), for motion that accumulates.
class ClockStep {
 public:
  int Next(const SongMoment& song) {
    const int step = last_ < 0 ? 1 : song.clock - last_;
    last_ = song.clock;
    return step < 1 ? 1 : step;
  }

 private:
  int last_ = -1;
};

}  // namespace parts
