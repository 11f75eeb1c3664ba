#include "pc/fixed_width.h"
#include "perspective_divide.h"
#include "render/faces.h"
#include "render/rotation.h"

namespace Renderer {

TModelQuad ModelQuad[kFaceCapacity + 1];
TScreenQuad ScreenQuad[kFaceCapacity + 1];
std::uint16_t ViewDistance = 170;

namespace {

// Rotates one vertex and projects it onto the screen, centred on (160, 100).
void ProjectVertex(const TRotation& r, TScreenQuad& q, int i, std::int16_t x, std::int16_t y,
                   std::int16_t z) {
  Rotate(r, x, y, z);
  // z lies in -128..127, so the divisor is 42..297 and never zero.
  const std::int32_t depth = static_cast<std::int32_t>(z) + ViewDistance;
  q.screenX[i] = pc::wrap16(PerspectiveDivide(static_cast<std::int32_t>(x) * 128, depth) + 160);
  q.screenY[i] = pc::wrap16(PerspectiveDivide(static_cast<std::int32_t>(y) * 128, depth) + 100);
  q.vertexDepth[i] = z;
}

}  // namespace

void ProjectQuad(std::int16_t k, std::int16_t a1, std::int16_t a2, std::int16_t a3, std::int16_t x0,
                 std::int16_t y0, std::int16_t z0, std::int16_t x1, std::int16_t y1,
                 std::int16_t z1, std::int16_t x2, std::int16_t y2, std::int16_t z2,
                 std::int16_t x3, std::int16_t y3, std::int16_t z3) {
  // A face number outside the table has no entry to fill.
  if (k < 1 || k > kFaceCapacity) return;
  const TRotation r = LookUpRotation(a1, a2, a3);
  TScreenQuad& q = ScreenQuad[k];
  ProjectVertex(r, q, 0, x0, y0, z0);
  ProjectVertex(r, q, 1, x1, y1, z1);
  ProjectVertex(r, q, 2, x2, y2, z2);
  ProjectVertex(r, q, 3, x3, y3, z3);
  const std::int16_t sum = pc::add16(pc::add16(q.vertexDepth[0], q.vertexDepth[1]),
                                     pc::add16(q.vertexDepth[2], q.vertexDepth[3]));
  q.meanDepth = pc::div16(sum, 4);
}

}  // namespace Renderer
