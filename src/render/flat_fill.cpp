#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "flat_forms.h"
#include "pc/memory.h"
#include "render/triangle_fill.h"
#include "span_vectors.h"
#include "triangle_setup.h"

namespace Renderer {

TEdgePair FlatEdgeTable[kEdgeTableRows];

namespace {

// Points sorted and adjusted so that y1 < y2 < y3.
void ScanFlatTriangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                      std::int32_t x3, std::int32_t y3, std::int32_t colour, std::uint16_t target) {
  const std::int32_t m12 = Slope(x1, x2, y2 - y1);
  const std::int32_t m23 = Slope(x2, x3, y3 - y2);
  const std::int32_t m13 = Slope(x1, x3, y3 - y1);

  // Each accumulator is advanced before it is stored, so entry e belongs to row y1 + e + 1;
  // the short edge runs on from where the upper part left it.
  std::int32_t L = pc::fix16(x1);
  std::int32_t S = L;
  int rows = 0;
  for (std::int32_t n = y2 - y1; n > 0 && rows < kEdgeTableRows; --n) {
    L = pc::add32(L, m13);
    S = pc::add32(S, m12);
    FlatEdgeTable[rows++] = {L, S};
  }
  for (std::int32_t n = y3 - y2; n > 0 && rows < kEdgeTableRows; --n) {
    L = pc::add32(L, m13);
    S = pc::add32(S, m23);
    FlatEdgeTable[rows++] = {L, S};
  }

  // Row y1 + e is filled with the positions of entry e.
  std::uint8_t* segment = pc::FarPtr{target, 0}.segment_base();
  const auto value = static_cast<std::uint8_t>(colour);
  std::uint16_t row = RowOffset(y1);
  for (int e = 0; e < rows; ++e, row = static_cast<std::uint16_t>(row + 320)) {
    std::int16_t left = pc::fix16_int(FlatEdgeTable[e].longEdge);
    std::int16_t right = pc::fix16_int(FlatEdgeTable[e].shortEdge);
    if (left > right) std::swap(left, right);
    WriteSpan(segment, static_cast<std::uint16_t>(row + left), right - left + 1, value);
  }
}

// One part of a triangle wholly on the screen: the edges are stepped, stored and written row by
// row. The accumulators {L, S} step together as two 32-bit lanes; no offset wraps and every
// position stays within 16 bits, so the integer parts are the lanes' high halves, read as
// 16-bit lanes (1 and 3).
using TLanes2 = std::int32_t __attribute__((vector_size(8)));
using TLanes4 = std::int16_t __attribute__((vector_size(8)));
using TUnsignedLanes4 = std::uint16_t __attribute__((vector_size(8)));

inline std::uint8_t* WalkOnScreen(TLanes2& edges, TEdgePair* edge, std::int32_t rows, TLanes2 step,
                                  std::uint8_t* row, TBytes16 colour) {
  for (std::int32_t n = 0; n < rows; ++n, row += 320) {
    edges += step;
    std::memcpy(&edge[n], &edges, 8);
    const TLanes4 parts = std::bit_cast<TLanes4>(edges);
    const TLanes4 swapped = __builtin_shufflevector(parts, parts, 2, 3, 0, 1);
    const TUnsignedLanes4 low = std::bit_cast<TUnsignedLanes4>(parts < swapped ? parts : swapped);
    const TUnsignedLanes4 high = std::bit_cast<TUnsignedLanes4>(parts < swapped ? swapped : parts);
    const TUnsignedLanes4 width = high - low;
    WriteColour16(row + low[1], colour, width[1]);
  }
  return row;
}

// Spans lie within one column left of the leftmost point and the rightmost point, so on these
// rows and columns every sixteen bytes from a span's first pixel lie inside the segment.
bool OnScreen(const TSortedPoint& p1, const TSortedPoint& p2, const TSortedPoint& p3) {
  return p1.y >= 0 && p3.y <= 200 && p1.x >= 1 && p2.x >= 1 && p3.x >= 1 && p1.x <= 319 &&
         p2.x <= 319 && p3.x <= 319;
}

// The edges' slopes of a triangle on the screen (within FastSlope's range there).
struct TFlatSlopes {
  std::int32_t m12, m23, m13;
};
inline TFlatSlopes OnScreenSlopes(const TSortedPoint& p1, const TSortedPoint& p2,
                                  const TSortedPoint& p3) {
  return {FastSlope(p1.x, p2.x, p2.y - p1.y), FastSlope(p2.x, p3.x, p3.y - p2.y),
          FastSlope(p1.x, p3.x, p3.y - p1.y)};
}

}  // namespace

void FillFlatTrianglePortable(std::uint16_t target, std::int16_t x1, std::int16_t y1,
                              std::int16_t x2, std::int16_t y2, std::int16_t x3, std::int16_t y3,
                              std::int16_t colour) {
  TSortedPoint p1{x1, y1, 0}, p2{x2, y2, 0}, p3{x3, y3, 0};
  SortAndAdjust(p1, p2, p3);
  if (OnScreen(p1, p2, p3)) {
    const auto [m12, m23, m13] = OnScreenSlopes(p1, p2, p3);
    const TBytes16 value = Splat16(static_cast<std::uint8_t>(colour));
    TLanes2 edges = {pc::fix16(p1.x), pc::fix16(p1.x)};
    std::uint8_t* row = pc::FarPtr{target, 0}.segment_base() + 320 * p1.y;
    row = WalkOnScreen(edges, FlatEdgeTable, p2.y - p1.y, TLanes2{m13, m12}, row, value);
    WalkOnScreen(edges, FlatEdgeTable + (p2.y - p1.y), p3.y - p2.y, TLanes2{m13, m23}, row, value);
    return;
  }
  ScanFlatTriangle(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, colour, target);
}

void FillFlatQuadPortable(std::uint16_t target, const std::int16_t (&x)[4],
                          const std::int16_t (&y)[4], std::int16_t c1, std::int16_t c2) {
  FillFlatTrianglePortable(target, x[0], y[0], x[1], y[1], x[2], y[2], c1);
  FillFlatTrianglePortable(target, x[0], y[0], x[3], y[3], x[2], y[2], c2);
}

#if defined(__x86_64__) && defined(__ELF__) && !defined(__EMSCRIPTEN__)

namespace {

// WalkOnScreen's two parts in one walk, with one move from the vector to the integer registers a
// row instead of two: the first column and the width travel together in 64 bits. The mask of the
// bytes past the span is formed inside the vector, and the last part blended with the bytes it
// covers, read as the blend's operand.
[[gnu::target("avx2"), gnu::always_inline]] inline void WalkOnScreenAvx2(
    __m128i edges, std::int32_t middle, std::int32_t rows, __m128i upper_step, __m128i lower_step,
    std::uint8_t* row, __m128i colour) {
  const __m128i width_byte = _mm_set1_epi8(6);  // the low byte of lane 3, the width
  const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  TEdgePair* edge = FlatEdgeTable;
  TEdgePair* const end = FlatEdgeTable + rows;
  TEdgePair* stop = FlatEdgeTable + middle;
  __m128i step = upper_step;
  for (;; stop = end, step = lower_step) {
    for (; edge != stop; ++edge, row += 320) {
      edges = _mm_add_epi32(edges, step);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(edge), edges);
      // In 16-bit lanes 1 and 3: a and b; swapped holds b and a there.
      const __m128i swapped = _mm_shufflelo_epi16(edges, 0x4E);
      const __m128i low = _mm_min_epi16(edges, swapped);
      const __m128i width = _mm_abs_epi16(_mm_sub_epi16(swapped, edges));
      // Bits 16-31: the first column; 48-63: the width.
      const auto scalars =
          static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_blend_epi16(low, width, 0x08)));
      std::uint8_t* p = row + static_cast<std::uint16_t>(scalars >> 16);
      // The lanes past the span's last byte keep what they hold.
      __m128i keep;
      if (scalars < (std::uint64_t{16} << 48)) [[likely]] {
        keep = _mm_cmpgt_epi8(lanes, _mm_shuffle_epi8(width, width_byte));
      } else {
        std::size_t last = scalars >> 48;
        for (; last >= 16; last -= 16, p += 16) Store16(p, std::bit_cast<TBytes16>(colour));
        keep = _mm_cmpgt_epi8(lanes, _mm_set1_epi8(static_cast<char>(last)));
      }
      const __m128i old = std::bit_cast<__m128i>(Load16(p));
      Store16(p, std::bit_cast<TBytes16>(_mm_blendv_epi8(colour, old, keep)));
    }
    if (stop == end) return;
  }
}

}  // namespace

[[gnu::target("avx2")]] void FillFlatTriangleAvx2(std::uint16_t target, std::int16_t x1,
                                                  std::int16_t y1, std::int16_t x2, std::int16_t y2,
                                                  std::int16_t x3, std::int16_t y3,
                                                  std::int16_t colour) {
  TSortedPoint p1{x1, y1, 0}, p2{x2, y2, 0}, p3{x3, y3, 0};
  SortAndAdjust(p1, p2, p3);
  if (OnScreen(p1, p2, p3)) {
    const auto [m12, m23, m13] = OnScreenSlopes(p1, p2, p3);
    const __m128i value = _mm_set1_epi8(static_cast<char>(colour));
    WalkOnScreenAvx2(_mm_set1_epi32(pc::fix16(p1.x)), p2.y - p1.y, p3.y - p1.y,
                     _mm_setr_epi32(m13, m12, 0, 0), _mm_setr_epi32(m13, m23, 0, 0),
                     pc::FarPtr{target, 0}.segment_base() + 320 * p1.y, value);
    return;
  }
  ScanFlatTriangle(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, colour, target);
}

// Both triangles set up before either is walked, so that the second's set-up overlaps the first's
// rows; a face that leaves the screen is filled a triangle at a time.
[[gnu::target("avx2")]] void FillFlatQuadAvx2(std::uint16_t target, const std::int16_t (&x)[4],
                                              const std::int16_t (&y)[4], std::int16_t c1,
                                              std::int16_t c2) {
  TSortedPoint a1{x[0], y[0], 0}, a2{x[1], y[1], 0}, a3{x[2], y[2], 0};
  TSortedPoint b1{x[0], y[0], 0}, b2{x[3], y[3], 0}, b3{x[2], y[2], 0};
  SortAndAdjust(a1, a2, a3);
  SortAndAdjust(b1, b2, b3);
  // Both tests, joined without a branch between them: the set-ups then run as one stretch.
  const bool first_on_screen = OnScreen(a1, a2, a3), second_on_screen = OnScreen(b1, b2, b3);
  if (!(first_on_screen & second_on_screen)) {
    FillFlatTriangleAvx2(target, x[0], y[0], x[1], y[1], x[2], y[2], c1);
    FillFlatTriangleAvx2(target, x[0], y[0], x[3], y[3], x[2], y[2], c2);
    return;
  }
  const auto [am12, am23, am13] = OnScreenSlopes(a1, a2, a3);
  const auto [bm12, bm23, bm13] = OnScreenSlopes(b1, b2, b3);
  std::uint8_t* const segment = pc::FarPtr{target, 0}.segment_base();
  WalkOnScreenAvx2(_mm_set1_epi32(pc::fix16(a1.x)), a2.y - a1.y, a3.y - a1.y,
                   _mm_setr_epi32(am13, am12, 0, 0), _mm_setr_epi32(am13, am23, 0, 0),
                   segment + 320 * a1.y, _mm_set1_epi8(static_cast<char>(c1)));
  WalkOnScreenAvx2(_mm_set1_epi32(pc::fix16(b1.x)), b2.y - b1.y, b3.y - b1.y,
                   _mm_setr_epi32(bm13, bm12, 0, 0), _mm_setr_epi32(bm13, bm23, 0, 0),
                   segment + 320 * b1.y, _mm_set1_epi8(static_cast<char>(c2)));
}

bool HasAvx2Fill() {
  return __builtin_cpu_supports("avx2");
}

// The form is chosen once, as the program is loaded, and each call goes straight to it. The
// choice runs before anything is set up (the sanitizers included), so it asks the processor
// directly and touches nothing else.
using TFillForm = decltype(&FillFlatTriangleAvx2);
extern "C" {
// Named only by the attribute below, hence kept as used; of external linkage, with a name of its
// own, as clang finds an ifunc's chooser only by its symbol.
__attribute__((used, no_sanitize("address", "thread", "undefined"))) TFillForm
bramblix_choose_flat_fill() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? &FillFlatTriangleAvx2 : &FillFlatTrianglePortable;
}
}

void FillFlatTriangle(std::uint16_t target, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                      std::int16_t y2, std::int16_t x3, std::int16_t y3, std::int16_t colour)
    __attribute__((ifunc("bramblix_choose_flat_fill")));

// The face's form, chosen the same way.
using TQuadForm = decltype(&FillFlatQuadAvx2);
extern "C" {
__attribute__((used, no_sanitize("address", "thread", "undefined"))) TQuadForm
bramblix_choose_flat_quad() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? &FillFlatQuadAvx2 : &FillFlatQuadPortable;
}
}
void FillFlatQuad(std::uint16_t target, const std::int16_t (&x)[4], const std::int16_t (&y)[4],
                  std::int16_t c1, std::int16_t c2)
    __attribute__((ifunc("bramblix_choose_flat_quad")));

#else

bool HasAvx2Fill() {
  return false;
}
void FillFlatTriangleAvx2(std::uint16_t target, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                          std::int16_t y2, std::int16_t x3, std::int16_t y3, std::int16_t colour) {
  FillFlatTrianglePortable(target, x1, y1, x2, y2, x3, y3, colour);
}
void FillFlatTriangle(std::uint16_t target, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                      std::int16_t y2, std::int16_t x3, std::int16_t y3, std::int16_t colour) {
  FillFlatTrianglePortable(target, x1, y1, x2, y2, x3, y3, colour);
}
void FillFlatQuadAvx2(std::uint16_t target, const std::int16_t (&x)[4], const std::int16_t (&y)[4],
                      std::int16_t c1, std::int16_t c2) {
  FillFlatQuadPortable(target, x, y, c1, c2);
}
void FillFlatQuad(std::uint16_t target, const std::int16_t (&x)[4], const std::int16_t (&y)[4],
                  std::int16_t c1, std::int16_t c2) {
  FillFlatQuadPortable(target, x, y, c1, c2);
}

#endif

}  // namespace Renderer
