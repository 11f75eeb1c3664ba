#include "pc/fixed_width.h"
#include "render/trig_tables.h"
#include "scene_faces.h"

namespace TorusScene {

// A flat annulus 3 units above the tube's profile point at kRingProfileIndex (y = 22), inner
// radius 60, outer radius 80.
void BuildRing() {
  const std::int16_t y =
      pc::add16(pc::div16(pc::mul16(Renderer::SinTable[kRingProfileIndex], 20), 256), 3);
  const std::int16_t z = pc::div16(pc::mul16(Renderer::CosTable[kRingProfileIndex], 20), 256);
  const TProfilePoint inner{y, pc::add16(z, 60)};
  const TProfilePoint outer{y, pc::add16(z, 80)};
  for (int i = 0; i < kSegments; ++i) StoreSegmentFace(i, inner, outer);
}

}  // namespace TorusScene
