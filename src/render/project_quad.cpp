#include "pc/fixed_width.h"
#include "projection_divide.h"
#include "render/faces.h"
#include "render/rotation.h"

namespace Renderer {

TModelQuad ModelQuad[kFaceCapacity + 1];
TScreenQuad ScreenQuad[kFaceCapacity + 1];
std::uint16_t ViewDistance = 170;

void ProjectQuad(std::int16_t k, std::int16_t a1, std::int16_t a2, std::int16_t a3, std::int16_t x0,
                 std::int16_t y0, std::int16_t z0, std::int16_t x1, std::int16_t y1,
                 std::int16_t z1, std::int16_t x2, std::int16_t y2, std::int16_t z2,
                 std::int16_t x3, std::int16_t y3, std::int16_t z3) {
  // A face number outside the table has no entry to fill.
  if (k < 1 || k > kFaceCapacity) return;
  const TRotation r = LookUpRotation(a1, a2, a3);
  TScreenQuad& q = ScreenQuad[k];

  // The four vertices go through each stage side by side; each is still rotated by itself.
  std::int16_t x[4] = {x0, x1, x2, x3};
  std::int16_t y[4] = {y0, y1, y2, y3};
  std::int16_t z[4] = {z0, z1, z2, z3};
  for (int i = 0; i < 4; ++i) Rotate(r, x[i], y[i], z[i]);

  // z lies in -128..127, so the divisor is 42..297 and never zero. The screen is centred on
  // (160, 100).
  for (int i = 0; i < 4; ++i) {
    const std::int32_t depth = static_cast<std::int32_t>(z[i]) + ViewDistance;
    q.screenX[i] =
        pc::wrap16(PerspectiveDivide(static_cast<std::int32_t>(x[i]) * 128, depth) + 160);
    q.screenY[i] =
        pc::wrap16(PerspectiveDivide(static_cast<std::int32_t>(y[i]) * 128, depth) + 100);
    q.vertexDepth[i] = z[i];
  }
  const std::int16_t sum = pc::add16(pc::add16(q.vertexDepth[0], q.vertexDepth[1]),
                                     pc::add16(q.vertexDepth[2], q.vertexDepth[3]));
  q.meanDepth = pc::div16(sum, 4);
}

}  // namespace Renderer
