#include "pc/fixed_width.h"
#include "render/trig_tables.h"
#include "scene_faces.h"

namespace TorusScene {

std::int16_t FaceCount;
std::int16_t LastTorusFace;
std::int16_t LastRingFace;

// A circle of radius 20 whose centre runs 80 units from the y axis.
TProfilePoint TubeProfilePoint(int j) {
  const int t = (j * kTubeStep) & Renderer::kAngleMask;
  return {pc::div16(pc::mul16(Renderer::SinTable[t], 20), 256),
          pc::add16(pc::div16(pc::mul16(Renderer::CosTable[t], 20), 256), 80)};
}

// Face (i, j) of segment i and tube step j is number 1 + 8i + j.
void BuildTorus() {
  FaceCount = 1;
  for (int i = 0; i < kSegments; ++i) {
    for (int j = 0; j < kTubeSteps; ++j) {
      StoreSegmentFace(i, TubeProfilePoint(j), TubeProfilePoint(j + 1));
    }
  }
}

}  // namespace TorusScene
