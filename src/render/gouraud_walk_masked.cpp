#include "gouraud_walk.h"

#if defined(__x86_64__)

#include <immintrin.h>

namespace Renderer {

namespace {

// bits[n]: bits 0..n, the bytes a span's last sixteen-byte part writes.
struct TLeadingMasks {
  std::uint16_t bits[16];
  constexpr TLeadingMasks() : bits() {
    for (unsigned n = 0; n < 16; ++n) bits[n] = static_cast<std::uint16_t>((2u << n) - 1);
  }
};
constexpr TLeadingMasks kLeadingMasks{};

}  // namespace

bool HasMaskedWalk() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  }();
  return has;
}

// WalkOnScreen's rows with fewer operations on the vector and integer ports, which bound it:
// the start shade is splatted inside the vector, the span's width and the distance to its target
// come from one difference, and the last part is stored under a mask instead of merged with the
// bytes it covers.
[[gnu::target("avx512bw,avx512vl")]] void WalkOnScreenMasked(const TGouraudWalk& walk) {
  const __m128i shade_byte = _mm_set1_epi8(10);  // the low byte of lane 5, v's integer part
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
    const __m128i lanes = std::bit_cast<__m128i>(edges);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&GouraudEdgeTable[e]), lanes);
    _mm_storeh_pd(reinterpret_cast<double*>(&GouraudShadeTable[e]), _mm_castsi128_pd(lanes));
    // Lanes 1, 3, 5, 7: a, b, v, t; swapped holds b, a, t, v there. Lane 1 of difference is
    // a - b, lane 5 is v - t; the other lanes are never read.
    const TLanes8 parts = std::bit_cast<TLanes8>(edges);
    const TLanes8 swapped = __builtin_shufflevector(parts, parts, 2, 3, 0, 1, 6, 7, 4, 5);
    TUnsignedLanes8 difference =
        std::bit_cast<TUnsignedLanes8>(parts) - std::bit_cast<TUnsignedLanes8>(swapped);
    const TUnsignedLanes8 low = std::bit_cast<TUnsignedLanes8>(parts < swapped ? parts : swapped);
    const auto width =
        std::bit_cast<TUnsignedLanes8>(_mm_abs_epi16(std::bit_cast<__m128i>(difference)));
    // Taken as it stands: otherwise the compiler forms toward from parts and swapped again.
    asm("" : "+x"(difference));
    const TUnsignedLanes8 toward = kStepDistanceMax - difference;
    const TBytes16 shade = std::bit_cast<TBytes16>(_mm_shuffle_epi8(lanes, shade_byte));
    std::uint8_t* p = row + low[1];
    const std::uint8_t* source = StepRow(toward[5]);
    std::size_t last = width[1];
    for (; last >= 16; last -= 16, p += 16, source += 16) Store16(p, Load16(source) + shade);
    _mm_mask_storeu_epi8(p, kLeadingMasks.bits[last],
                         std::bit_cast<__m128i>(Load16(source) + shade));
  }
}

}  // namespace Renderer

#else

namespace Renderer {

bool HasMaskedWalk() {
  return false;
}
void WalkOnScreenMasked(const TGouraudWalk& walk) {
  WalkOnScreen(walk);
}

}  // namespace Renderer

#endif
