// ORBIKA, the torus part of the show: the scene turning about three axes until the song
// reaches sequence position 13.
#pragma once

#include <cstdint>

namespace Orbika {

inline constexpr std::uint8_t kEndSeq = 13;

// Start-up step 3: torus, ring and debris, with the class boundaries.
void BuildScene();
// Start-up step 4: mode 13h, the palette (two ramps and 64 random reds), the start angles,
// the frame buffer.
void InitDisplay();
// One frame: clear, project, order, fill, step the angles, copy to video memory.
void DrawFrame();
// The program after the renderer's start-up; returns the exit code.
int RunOrbika();

}  // namespace Orbika
