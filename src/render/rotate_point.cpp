/*
 * Fetches the sines and cosines of three angles once, so one lookup can serve several points.
 */
#include "render/faces.h"
#include "render/rotation.h"
#include "render/trig_tables.h"

namespace Renderer {

TRotation LookUpRotation(std::int16_t a1, std::int16_t a2, std::int16_t a3) {
  a1 &= kAngleMask;
  a2 &= kAngleMask;
  a3 &= kAngleMask;
  return {SinTable[a1], CosTable[a1], SinTable[a2], CosTable[a2], SinTable[a3], CosTable[a3]};
}

void RotatePoint(std::int16_t a1, std::int16_t a2, std::int16_t a3, std::int16_t x, std::int16_t y,
                 std::int16_t z, std::int16_t& ox, std::int16_t& oy, std::int16_t& oz) {
  // Rotate works in place on the by-value copies; the results go out only afterwards.
  Rotate(LookUpRotation(a1, a2, a3), x, y, z);
  ox = x;
  oy = y;
  oz = z;
}

}  // namespace Renderer
