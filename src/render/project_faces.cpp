#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "pc/fixed_width.h"
#include "projection_divide.h"
#include "render/faces.h"
#include "render/rotation.h"

namespace Renderer {

namespace {

// The distinct vertices of the face table as it was when they were last found, and which of
// them each corner of each face is. Found again whenever the table's faces differ.
struct TDistinctVertices {
  TModelQuad faces[kFaceCapacity + 1];
  int faceCount = -1;
  std::uint16_t corner[kFaceCapacity + 1][4];
  TVertex vertex[4 * kFaceCapacity];
  int count = 0;
};
TDistinctVertices Distinct;

std::uint64_t VertexKey(const TVertex& v) {
  return static_cast<std::uint16_t>(v.x) |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(v.y)) << 16 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(v.z)) << 32;
}

void FindDistinctVertices(int faces) {
  std::unordered_map<std::uint64_t, std::uint16_t> index;
  index.reserve(4 * static_cast<std::size_t>(faces));
  Distinct.count = 0;
  for (int k = 1; k <= faces; ++k) {
    for (int i = 0; i < 4; ++i) {
      const TVertex& v = ModelQuad[k].v[i];
      const auto [at, added] =
          index.try_emplace(VertexKey(v), static_cast<std::uint16_t>(Distinct.count));
      if (added) Distinct.vertex[Distinct.count++] = v;
      Distinct.corner[k][i] = at->second;
    }
  }
  std::memcpy(Distinct.faces + 1, ModelQuad + 1, faces * sizeof(TModelQuad));
  Distinct.faceCount = faces;
}

}  // namespace

void ProjectFaces(std::int16_t count, std::int16_t a1, std::int16_t a2, std::int16_t a3) {
  const int faces = std::clamp<int>(count, 0, kFaceCapacity);
  if (faces == 0) return;
  if (faces != Distinct.faceCount ||
      std::memcmp(Distinct.faces + 1, ModelQuad + 1, faces * sizeof(TModelQuad)) != 0) {
    FindDistinctVertices(faces);
  }

  // Each distinct vertex as ProjectQuad projects it.
  const TRotation r = LookUpRotation(a1, a2, a3);
  const std::int32_t view = ViewDistance;
  std::int16_t screenX[4 * kFaceCapacity], screenY[4 * kFaceCapacity], depth[4 * kFaceCapacity];
  for (int j = 0; j < Distinct.count; ++j) {
    std::int16_t x = Distinct.vertex[j].x, y = Distinct.vertex[j].y, z = Distinct.vertex[j].z;
    Rotate(r, x, y, z);
    const std::int32_t divisor = static_cast<std::int32_t>(z) + view;
    screenX[j] = pc::wrap16(PerspectiveDivide(static_cast<std::int32_t>(x) * 128, divisor) + 160);
    screenY[j] = pc::wrap16(PerspectiveDivide(static_cast<std::int32_t>(y) * 128, divisor) + 100);
    depth[j] = z;
  }

  for (int k = 1; k <= faces; ++k) {
    TScreenQuad& q = ScreenQuad[k];
    for (int i = 0; i < 4; ++i) {
      const std::uint16_t j = Distinct.corner[k][i];
      q.screenX[i] = screenX[j];
      q.screenY[i] = screenY[j];
      q.vertexDepth[i] = depth[j];
    }
    const std::int16_t sum = pc::add16(pc::add16(q.vertexDepth[0], q.vertexDepth[1]),
                                       pc::add16(q.vertexDepth[2], q.vertexDepth[3]));
    q.meanDepth = pc::div16(sum, 4);
  }
}

}  // namespace Renderer
