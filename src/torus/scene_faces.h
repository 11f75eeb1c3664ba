// Storing a face made by turning two model points about the y axis.
#pragma once

#include <cstdint>

#include "render/faces.h"
#include "torus/scene.h"

namespace TorusScene {

// A segment's angle index; segment 16 closes on index 0.
inline std::int16_t SegmentAngle(int i) {
  return static_cast<std::int16_t>((i * kSegmentStep) & Renderer::kAngleMask);
}

// The point (0, y, z) turned about the y axis by angle a.
inline Renderer::TVertex TurnAboutY(std::int16_t a, std::int16_t y, std::int16_t z) {
  Renderer::TVertex v;
  Renderer::RotatePoint(0, a, 0, 0, y, z, v.x, v.y, v.z);
  return v;
}

// The face between segments i and i + 1 and the points p (V0, V1) and q (V2, V3), stored as
// face FaceCount, which then moves on.
inline void StoreSegmentFace(int i, TProfilePoint p, TProfilePoint q) {
  Renderer::TModelQuad& face = Renderer::ModelQuad[FaceCount];
  face.v[0] = TurnAboutY(SegmentAngle(i), p.y, p.z);
  face.v[1] = TurnAboutY(SegmentAngle(i + 1), p.y, p.z);
  face.v[2] = TurnAboutY(SegmentAngle(i + 1), q.y, q.z);
  face.v[3] = TurnAboutY(SegmentAngle(i), q.y, q.z);
  ++FaceCount;
}

}  // namespace TorusScene
