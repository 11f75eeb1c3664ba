// Sine and cosine tables scaled by 256, filled once at start-up.
#pragma once

#include <cstdint>

#include "render/build_constants.h"

namespace Renderer {

// Entry i: 256 * sin(i * u) and 256 * cos(i * u), truncated toward zero, with the angle unit
// u = 2 pi / (kTableSize - 1), so the last index stands for a full turn.
extern std::int16_t SinTable[kTableSize];
extern std::int16_t CosTable[kTableSize];

// The module's start-up step. It runs by itself before main (the tables are ready before the
// program's own code); calling it again refills the same values.
void InitRenderer();
void BuildSinTables();

}  // namespace Renderer
