#include "gouraud_setup.h"
#include "gouraud_walk.h"

#if defined(__x86_64__)

#include <immintrin.h>

namespace Renderer {

bool HasAvx2Walk() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
  }();
  return has;
}

namespace {

// WalkOnScreen's rows with one move from the vector to the integer registers instead of four:
// the first column, the width and the distance to the target travel together in 64 bits. The
// start shade is splatted and the mask of the bytes past the span formed inside the vector, and
// the last part is blended with the bytes it covers, read as the blend's operand. Inlined into the
// filler, so that the walk's start stays in registers.
[[gnu::target("avx2"), gnu::always_inline]] inline void WalkAvx2(const TGouraudWalk& walk) {
  // Bytes 0-1: the first column (lane 1 of low); 2-3: the width (lane 3 of the width); 4:
  // nothing; 5-7: t - v (lane 5) widened to 24 bits by its high byte, which for a distance of
  // at most kStepDistanceMax is all sign. Shifted right by 33, the 64 bits give (t - v) * 128.
  const __m128i pack = _mm_setr_epi8(2, 3, 6, 7, -1, 10, 11, 11, -1, -1, -1, -1, -1, -1, -1, -1);
  static_assert(kStepRowShift == 40 - 33 && kStepDistanceMax < 128);
  const __m128i shade_byte = _mm_set1_epi8(14);  // swapped's low byte of lane 7, v's integer part
  const __m128i width_byte = _mm_set1_epi8(6);   // the low byte of lane 3, the width
  const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const std::uint8_t* const steps = StepRow(kStepDistanceMax);
  __m128i edges = std::bit_cast<__m128i>(walk.start);
  std::uint8_t* row = walk.row;
  TEdgePair* edge = GouraudEdgeTable;
  // Each shade entry lies this far from its edge entry, so that one pointer steps through both.
  const std::uintptr_t shade_distance = reinterpret_cast<std::uintptr_t>(GouraudShadeTable) -
                                        reinterpret_cast<std::uintptr_t>(GouraudEdgeTable);
  TEdgePair* const end = GouraudEdgeTable + walk.rows;
  TEdgePair* stop = GouraudEdgeTable + walk.middle;
  __m128i step = std::bit_cast<__m128i>(walk.steps[0]);
  for (;; stop = end, step = std::bit_cast<__m128i>(walk.steps[1])) {
    for (; edge != stop; ++edge, row += 320) {
      edges = _mm_add_epi32(edges, step);
      // Holds the sum in the register the accumulators live in: without it GCC adds into a
      // second register and copies it back, an extra instruction in every row.
      asm("" : "+x"(edges));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(edge), edges);
      _mm_storeh_pd(
          reinterpret_cast<double*>(reinterpret_cast<std::uintptr_t>(edge) + shade_distance),
          _mm_castsi128_pd(edges));
      // In 16-bit lanes 1, 3, 5, 7: a, b, v, t; swapped holds b, a, t, v there.
      const __m128i swapped = _mm_shuffle_epi32(edges, 0xB1);
      const __m128i low = _mm_min_epi16(edges, swapped);
      const __m128i difference = _mm_sub_epi16(swapped, edges);  // lane 3: a - b, lane 5: t - v
      const __m128i width = _mm_abs_epi16(difference);
      __m128i fields = _mm_blend_epi16(low, width, 0x08);
      fields = _mm_blend_epi16(fields, difference, 0x20);
      const std::uint64_t scalars =
          static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_shuffle_epi8(fields, pack)));
      std::uint8_t* p = row + static_cast<std::uint16_t>(scalars);
      const std::uint8_t* source = steps + (static_cast<std::int64_t>(scalars) >> 33);
      const __m128i shade = _mm_shuffle_epi8(swapped, shade_byte);
      // The lanes past the span's last byte keep what they hold.
      __m128i keep;
      if (static_cast<std::uint32_t>(scalars) < (16u << 16)) [[likely]] {
        keep = _mm_cmpgt_epi8(lanes, _mm_shuffle_epi8(width, width_byte));
      } else {
        std::size_t last = static_cast<std::uint32_t>(scalars) >> 16;
        for (; last >= 16; last -= 16, p += 16, source += 16) {
          Store16(p, std::bit_cast<TBytes16>(
                         _mm_add_epi8(std::bit_cast<__m128i>(Load16(source)), shade)));
        }
        keep = _mm_cmpgt_epi8(lanes, _mm_set1_epi8(static_cast<char>(last)));
      }
      const __m128i span = _mm_add_epi8(std::bit_cast<__m128i>(Load16(source)), shade);
      const __m128i old = std::bit_cast<__m128i>(Load16(p));
      Store16(p, std::bit_cast<TBytes16>(_mm_blendv_epi8(span, old, keep)));
    }
    if (stop == end) return;
  }
}

// OnScreenWalk with the six slopes as two four-lane products in double precision (see
// ScaledSlope): fewer instructions than six integer divisions by multiplication, at the cost of
// a longer wait for the result, which FillGouraudQuadAvx2 hides behind the other triangle.
[[gnu::target("avx2"), gnu::always_inline]] inline TGouraudWalk OnScreenWalkByProducts(
    const TSortedPoint& p1, const TSortedPoint& p2, const TSortedPoint& p3, std::uint16_t target) {
  const std::int32_t q12 = p2.y - p1.y, q23 = p3.y - p2.y, q13 = p3.y - p1.y;
  const std::int32_t dx13 = p3.x - p1.x, ds13 = p3.shade - p1.shade;
  // Lanes {m13, m12, g13, g12} and {m13, m23, g13, g23}; shades divide by one row more.
  const __m128i upper = _mm_setr_epi32(dx13, p2.x - p1.x, ds13, p2.shade - p1.shade);
  const __m128i lower = _mm_setr_epi32(dx13, p3.x - p2.x, ds13, p3.shade - p2.shade);
  const double* scale = kSlopeScales.scale;
  const __m256d upper_scale =
      _mm256_set_m128d(_mm_loadh_pd(_mm_load_sd(scale + q13 + 1), scale + q12 + 1),
                       _mm_loadh_pd(_mm_load_sd(scale + q13), scale + q12));
  const __m256d lower_scale =
      _mm256_set_m128d(_mm_loadh_pd(_mm_load_sd(scale + q13 + 1), scale + q23 + 1),
                       _mm_loadh_pd(_mm_load_sd(scale + q13), scale + q23));
  const std::int32_t x = pc::fix16(p1.x), shade = pc::fix16(p1.shade);
  TGouraudWalk walk;
  walk.start = TLanes4{x, x, shade, shade};
  walk.steps[0] = std::bit_cast<TLanes4>(
      _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(upper), upper_scale)));
  walk.steps[1] = std::bit_cast<TLanes4>(
      _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(lower), lower_scale)));
  walk.middle = q12;
  walk.rows = q13;
  walk.row = pc::FarPtr{target, 0}.segment_base() + 320 * p1.y;
  return walk;
}

}  // namespace

[[gnu::target("avx2")]] void WalkOnScreenAvx2(const TGouraudWalk& walk) {
  WalkAvx2(walk);
}

[[gnu::target("avx2")]] void FillGouraudTriangleAvx2(std::uint16_t target, std::int16_t x1,
                                                     std::int16_t y1, std::int16_t x2,
                                                     std::int16_t y2, std::int16_t x3,
                                                     std::int16_t y3, std::int16_t s1,
                                                     std::int16_t s2, std::int16_t s3) {
  TSortedPoint p1{x1, y1, s1}, p2{x2, y2, s2}, p3{x3, y3, s3};
  SortAndAdjust(p1, p2, p3);
  if (!OnScreen(p1, p2, p3)) {
    // Sorted again there, so that the points here need no place in memory.
    ScanGouraudTriangle(target, x1, y1, x2, y2, x3, y3, s1, s2, s3);
    return;
  }
  WalkAvx2(OnScreenWalk(p1, p2, p3, target));
}

[[gnu::target("avx2")]] void FillGouraudQuadAvx2(std::uint16_t target, const std::int16_t (&x)[4],
                                                 const std::int16_t (&y)[4],
                                                 const std::int16_t (&shade)[4]) {
  TSortedPoint a1{x[0], y[0], shade[0]}, a2{x[1], y[1], shade[1]}, a3{x[2], y[2], shade[2]};
  TSortedPoint b1{x[0], y[0], shade[0]}, b2{x[3], y[3], shade[3]}, b3{x[2], y[2], shade[2]};
  SortAndAdjust(a1, a2, a3);
  SortAndAdjust(b1, b2, b3);
  // Both tests, joined without a branch between them: the set-ups then run as one stretch.
  const bool first_on_screen = OnScreen(a1, a2, a3), second_on_screen = OnScreen(b1, b2, b3);
  if (!(first_on_screen & second_on_screen)) {
    FillGouraudTriangleAvx2(target, x[0], y[0], x[1], y[1], x[2], y[2], shade[0], shade[1],
                            shade[2]);
    FillGouraudTriangleAvx2(target, x[0], y[0], x[3], y[3], x[2], y[2], shade[0], shade[3],
                            shade[2]);
    return;
  }
  const TGouraudWalk first = OnScreenWalkByProducts(a1, a2, a3, target);
  const TGouraudWalk second = OnScreenWalkByProducts(b1, b2, b3, target);
  WalkAvx2(first);
  WalkAvx2(second);
}

}  // namespace Renderer

#else

namespace Renderer {

bool HasAvx2Walk() {
  return false;
}
void WalkOnScreenAvx2(const TGouraudWalk& walk) {
  WalkOnScreen(walk);
}
// Never chosen without AVX2; correct for any face all the same.
void FillGouraudQuadAvx2(std::uint16_t target, const std::int16_t (&x)[4],
                         const std::int16_t (&y)[4], const std::int16_t (&shade)[4]) {
  ScanGouraudTriangle(target, x[0], y[0], x[1], y[1], x[2], y[2], shade[0], shade[1], shade[2]);
  ScanGouraudTriangle(target, x[0], y[0], x[3], y[3], x[2], y[2], shade[0], shade[3], shade[2]);
}
// Never chosen without AVX2; correct for any triangle all the same.
void FillGouraudTriangleAvx2(std::uint16_t target, std::int16_t x1, std::int16_t y1,
                             std::int16_t x2, std::int16_t y2, std::int16_t x3, std::int16_t y3,
                             std::int16_t s1, std::int16_t s2, std::int16_t s3) {
  ScanGouraudTriangle(target, x1, y1, x2, y2, x3, y3, s1, s2, s3);
}

}  // namespace Renderer

#endif
