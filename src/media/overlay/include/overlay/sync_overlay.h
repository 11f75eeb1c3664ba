// The sync overlay: a panel that shows a demo maker whether a part follows the music, drawn from
// one snapshot of the record, the song and the machine into a pixel buffer in memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "overlay/canvas.h"

namespace overlay {

// The song as the player's record tells it, with its speed and tempo as heard last.
struct SongState {
  std::uint8_t seq = 0;  // the record's song position and note
  std::uint8_t pos = 0;
  std::uint32_t tick_counter = 0;
  int speed = 0;  // the song's ticks per row and beats per minute
  int tempo = 0;
  std::array<std::uint8_t, 256> semaphores{};  // non-zero: set
};

// Everything the panel shows, taken at one moment.
struct SyncSnapshot {
  SongState song;
  std::string program;                  // the running program, e.g. "orbika.exe"
  double copies_per_second = 0;         // whole-frame copies to video memory
  std::array<std::uint8_t, 768> dac{};  // 6-bit red, green, blue per entry
  std::int64_t machine_ns = 0;          // the machine clock and the wall clock since start
  std::int64_t wall_ns = 0;
};

// The panel's size at scale 1; every scale draws the same picture in blocks of scale x scale.
inline constexpr int kPanelWidth = 184;
inline constexpr int kPanelHeight = 173;

// Top left of semaphore n's cell and of DAC entry n's swatch, in panel units (4 x 4 each).
struct PanelPoint {
  int x = 0;
  int y = 0;
};
PanelPoint semaphore_cell(int n);
PanelPoint dac_swatch(int n);

// The scale that keeps the panel readable and out of the way in a window of that size
// (2 in the default 1280 x 960 window).
int panel_scale(int window_width, int window_height);

// Draws the panel at the top left of `canvas` at the largest whole scale that fits (at least 1,
// cut if the canvas is smaller); the rest of the canvas becomes fully transparent. The panel's
// background is translucent, so the picture shows through when it is blended over it.
void draw_sync_overlay(const SyncSnapshot& snapshot, const Canvas& canvas);

}  // namespace overlay
