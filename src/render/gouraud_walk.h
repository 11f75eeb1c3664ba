// The rows of a Gouraud triangle that lies where the sixteen-byte span writes may draw it (see
// OnScreen in gouraud_fill.cpp): both parts in one loop, the edges stepped into the tables and
// each row written as it is reached. Two forms that write the same bytes and table entries: a
// portable one, and one for processors with masked byte stores.
#pragma once

#include <cstdint>

namespace Renderer {

using TLanes4 = std::int32_t __attribute__((vector_size(16)));

struct TGouraudWalk {
  // The accumulators {L, S, LS, SS} at the top point, and their steps in the upper part (to the
  // middle row) and in the lower part.
  TLanes4 start;
  TLanes4 steps[2];
  std::int32_t middle;  // rows in the upper part, at least 1
  std::int32_t rows;    // rows in all, more than middle
  std::uint8_t* row;    // first byte of the top point's row
};

void WalkOnScreen(const TGouraudWalk& walk);

// Whether this processor runs WalkOnScreenMasked (x86-64 with AVX-512 BW and VL).
bool HasMaskedWalk();
void WalkOnScreenMasked(const TGouraudWalk& walk);

}  // namespace Renderer
