// ORBIKA, the torus part of the show: the scene turning about three axes until the song
// reaches sequence position 13.
#pragma once

#include <cstdint>

namespace Orbika {

inline constexpr std::uint8_t kEndSeq = 13;

// Builds the torus, the ring and the debris into the face table and notes where each kind of
// face ends.
void BuildScene();
// Sets mode 13h, loads the palette (two ramps and 64 random reds), sets the start angles and
// allocates the frame buffer.
void InitDisplay();
// One frame: clear, project, order, fill, step the angles, copy to video memory.
void DrawFrame();
// The program after the renderer's start-up; returns the exit code.
int RunOrbika();

}  // namespace Orbika
