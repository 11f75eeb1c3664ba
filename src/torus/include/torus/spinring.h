// spinring, the standalone torus: starts the music itself and shows the turning torus and
// ring until a key is pressed.
#pragma once

namespace Spinring {

inline constexpr const char* kNoPlayerMessage = "You have no fish in your bucket!";

// Builds the torus and the ring into the face table (no debris in this build).
void BuildScene();
// Sets mode 13h, loads the two palette ramps, sets the start angles and allocates the frame
// buffer.
void InitDisplay();
// One frame: clear, project, order, fill, step the angles, copy to video memory.
void DrawFrame();
// The program after the renderer's start-up; returns the exit code.
int RunSpinring();

}  // namespace Spinring
