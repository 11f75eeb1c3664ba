// spinring, the standalone torus: starts the music itself and shows the turning torus and
// ring until a key is pressed.
#pragma once

namespace Spinring {

inline constexpr const char* kNoPlayerMessage = "You have no fish in your bucket!";

// Start-up step 4: torus and ring.
void BuildScene();
// Start-up step 5: mode 13h, the two palette ramps, the start angles, the frame buffer.
void InitDisplay();
// One frame: clear, project, order, fill, step the angles, copy to video memory.
void DrawFrame();
// The program after the renderer's start-up; returns the exit code.
int RunSpinring();

}  // namespace Spinring
