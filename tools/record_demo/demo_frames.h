// Frames like the show's, drawn for the recording demo and its benchmark: a still picture held
// for seconds, its palette faded out, then a spinning shaded cube over the picture.
#pragma once

#include <array>
#include <cstdint>

namespace record_demo {

struct DemoFrame {
  std::array<std::uint8_t, 64000> pixels{};
  std::array<std::uint8_t, 768> dac{};  // 6-bit values, as a program writes them
};

enum class Scene { kStill, kFade, kMoving };

// The scene of display frame `index` in a cycle of 10 s: 3 s still, 1 s fade, 6 s moving.
Scene scene_of(int index);
// Draws display frame `index` of `scene` into `frame` (its whole picture and palette).
void draw_frame(Scene scene, int index, DemoFrame& frame);

}  // namespace record_demo
