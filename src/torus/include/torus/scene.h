// The torus scene: a Gouraud-shaded torus, a flat ring just above it and (in ORBIKA) small
// debris pieces scattered around the ring, built once into the face table.
#pragma once

#include <cstdint>

#include "render/build_constants.h"

namespace TorusScene {

// Index steps between tube profile points and between torus segments, and the profile index
// that places the ring: an eighth, a sixteenth and just under a quarter of a turn.
inline constexpr std::int16_t kTubeStep = Renderer::kTableSize / 8;
inline constexpr std::int16_t kSegmentStep = Renderer::kTableSize / 16;
inline constexpr std::int16_t kRingProfileIndex = Renderer::kTableSize / 4 - 1;
inline constexpr int kSegments = 16;
inline constexpr int kTubeSteps = 8;
inline constexpr int kDebrisPieces = 49;

// The next face number while building; after the main program's final decrement, the number
// of faces.
extern std::int16_t FaceCount;
extern std::int16_t LastTorusFace;
extern std::int16_t LastRingFace;

// Point j (0..8) of the tube's cross-section as (y, z); point 8 equals point 0.
struct TProfilePoint {
  std::int16_t y, z;
};
TProfilePoint TubeProfilePoint(int j);

// Each writes its faces from FaceCount on, advancing it. BuildTorus starts the count at 1.
void BuildTorus();
void BuildRing();
// Reads LastTorusFace and the ring faces; makes 490 draws of pc::Random.
void BuildDebris();

}  // namespace TorusScene
