// The rows of a Gouraud triangle that lies where the sixteen-byte span writes may draw it (see
// OnScreen in gouraud_fill.cpp): both parts in one loop, the edges stepped into the tables and
// each row written as it is reached. Three forms that write the same bytes and table entries: a
// portable one, one for processors with masked byte stores and one for processors with AVX2.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "render/triangle_fill.h"
#include "span_vectors.h"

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

// The accumulators step together as four 32-bit lanes. No offset wraps here and every value
// stays within 16 bits, so the integer parts are the lanes' high halves, read as eight 16-bit
// lanes, and a row is a slice of the step table for its distance plus its start.
using TLanes8 = std::int16_t __attribute__((vector_size(16)));
using TUnsignedLanes8 = std::uint16_t __attribute__((vector_size(16)));

inline void WalkOnScreen(const TGouraudWalk& walk) {
  TLanes4 edges = walk.start;
  std::uint8_t* row = walk.row;
  std::int32_t end = walk.middle;
  const TLanes4* step = &walk.steps[0];
  for (std::int32_t e = 0;; ++e, row += 320) {
    if (e == end) {
      if (end == walk.rows) return;
      end = walk.rows;
      step = &walk.steps[1];
    }
    edges += *step;
    std::memcpy(&GouraudEdgeTable[e], &edges, 8);
    std::memcpy(&GouraudShadeTable[e], reinterpret_cast<const std::uint8_t*>(&edges) + 8, 8);
    // Lanes 1, 3, 5, 7: a, b, v, t; swapped holds b, a, t, v there. The low halves' sums
    // and differences are never read, and wrap as unsigned lanes.
    const TLanes8 parts = std::bit_cast<TLanes8>(edges);
    const TLanes8 swapped = __builtin_shufflevector(parts, parts, 2, 3, 0, 1, 6, 7, 4, 5);
    const TUnsignedLanes8 low = std::bit_cast<TUnsignedLanes8>(parts < swapped ? parts : swapped);
    const TUnsignedLanes8 high = std::bit_cast<TUnsignedLanes8>(parts < swapped ? swapped : parts);
    const TUnsignedLanes8 width = high - low;
    const TUnsignedLanes8 toward = std::bit_cast<TUnsignedLanes8>(swapped) + kStepDistanceMax -
                                   std::bit_cast<TUnsignedLanes8>(parts);
    WriteSpan16(row + low[1], StepRow(toward[5]), Splat16(static_cast<std::uint8_t>(parts[5])),
                width[1]);
  }
}

// Whether this processor runs WalkOnScreenMasked (x86-64 with AVX-512 BW and VL).
bool HasMaskedWalk();
void WalkOnScreenMasked(const TGouraudWalk& walk);

// Whether this processor runs WalkOnScreenAvx2 (x86-64 with AVX2).
bool HasAvx2Walk();
void WalkOnScreenAvx2(const TGouraudWalk& walk);

}  // namespace Renderer
