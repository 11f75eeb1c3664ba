/*
 * Keeps the three current rotation angles and advances them together.
 */
#include "pc/fixed_width.h"
#include "render/faces.h"

namespace Renderer {

std::int16_t AngleX, AngleY, AngleZ;

void StepAngles(std::int16_t dx, std::int16_t dy, std::int16_t dz) {
  // Masking after each add keeps the stored angle from growing across calls.
  AngleX = static_cast<std::int16_t>(pc::add16(AngleX, dx) & kAngleMask);
  AngleY = static_cast<std::int16_t>(pc::add16(AngleY, dy) & kAngleMask);
  AngleZ = static_cast<std::int16_t>(pc::add16(AngleZ, dz) & kAngleMask);
}

}  // namespace Renderer
