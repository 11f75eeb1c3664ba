// The depth ordering done the way its rule reads: clear the marks of faces 1..n, then n calls
// of PickFarthest. SortFaces gives the same DrawOrder and marks in linear time; this is what
// the tests and the benchmark compare it with.
#pragma once

#include <cstdint>

#include "render/build_constants.h"
#include "render/depth_order.h"
#include "render/faces.h"

namespace render_test {

// Only the low 8 bits of n count, and no more faces than the table holds.
inline void SortFacesBySelection(std::uint16_t n) {
  const auto low = static_cast<std::uint8_t>(n);
  const auto count =
      static_cast<std::uint8_t>(low > Renderer::kFaceCapacity ? Renderer::kFaceCapacity : low);
  for (int i = 1; i <= count; ++i) Renderer::ScreenQuad[i].used = 0;
  for (int i = 1; i <= count; ++i) Renderer::DrawOrder[i] = Renderer::PickFarthest(count);
}

}  // namespace render_test
