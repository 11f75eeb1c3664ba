// The scene builders in the programs' order, up to the ring.
#pragma once

#include "torus/scene.h"

namespace torus_test {

inline void BuildTorusAndRing() {
  TorusScene::BuildTorus();
  TorusScene::LastTorusFace = static_cast<int16_t>(TorusScene::FaceCount - 1);
  TorusScene::BuildRing();
  TorusScene::LastRingFace = static_cast<int16_t>(TorusScene::FaceCount - 1);
}

}  // namespace torus_test
