#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "pc/fixed_width.h"
#include "projection_divide.h"
#include "render/faces.h"
#include "render/rotation.h"

namespace Renderer {

namespace {

// The distinct vertices of the face table as it was when they were last found, and which of
// them each corner of each face is. Found again whenever the table's faces differ.
// The coordinates are kept side by side, eight vertices to a group; the last group is padded
// with the origin.
constexpr int kMaxDistinct = 4 * kFaceCapacity + 8;
struct TDistinctVertices {
  TModelQuad faces[kFaceCapacity + 1];
  int faceCount = -1;
  std::uint16_t corner[kFaceCapacity + 1][4];
  alignas(16) std::int16_t x[kMaxDistinct], y[kMaxDistinct], z[kMaxDistinct];
  int count = 0;
};
TDistinctVertices Distinct;

std::uint64_t VertexKey(const TVertex& v) {
  return static_cast<std::uint16_t>(v.x) |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(v.y)) << 16 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(v.z)) << 32;
}

void FindDistinctVertices(int faces) {
  std::unordered_map<std::uint64_t, std::uint16_t> index;
  index.reserve(4 * static_cast<std::size_t>(faces));
  Distinct.count = 0;
  for (int k = 1; k <= faces; ++k) {
    for (int i = 0; i < 4; ++i) {
      const TVertex& v = ModelQuad[k].v[i];
      const auto [at, added] =
          index.try_emplace(VertexKey(v), static_cast<std::uint16_t>(Distinct.count));
      if (added) {
        Distinct.x[Distinct.count] = v.x;
        Distinct.y[Distinct.count] = v.y;
        Distinct.z[Distinct.count] = v.z;
        ++Distinct.count;
      }
      Distinct.corner[k][i] = at->second;
    }
  }
  for (int j = Distinct.count; j % 8 != 0; ++j) Distinct.x[j] = Distinct.y[j] = Distinct.z[j] = 0;
  std::memcpy(Distinct.faces + 1, ModelQuad + 1, faces * sizeof(TModelQuad));
  Distinct.faceCount = faces;
}

using TShort8 = std::int16_t __attribute__((vector_size(16)));
using TWord8 = std::uint16_t __attribute__((vector_size(16)));
using TInt4 = std::int32_t __attribute__((vector_size(16)));
using TFloat4 = float __attribute__((vector_size(16)));

template <class To, class From>
To Bits(From v) {
  static_assert(sizeof(To) == sizeof(From));
  To t;
  std::memcpy(&t, &v, sizeof t);
  return t;
}

// ScaledDifference and ScaledSum on eight lanes: 16-bit products and sums, shifted right by 8.
TShort8 Difference8(TShort8 a, TWord8 p, TShort8 b, TWord8 q) {
  return Bits<TShort8>(Bits<TWord8>(a) * p - Bits<TWord8>(b) * q) >> 8;
}
TShort8 Sum8(TShort8 a, TWord8 p, TShort8 b, TWord8 q) {
  return Bits<TShort8>(Bits<TWord8>(a) * p + Bits<TWord8>(b) * q) >> 8;
}

// c * 128 div divisor + centre on four lanes whose divisors are all at least 1. |c * 128| < 2^22
// and the divisor is an integer below 2^24, so both are exact as floats, and the correctly
// rounded quotient is off by less than the distance 1 / divisor to the next integer:
// truncating it gives the truncating division.
TInt4 Divide4(TInt4 c, TInt4 divisor, std::int32_t centre) {
  const TFloat4 quotient =
      __builtin_convertvector(c * 128, TFloat4) / __builtin_convertvector(divisor, TFloat4);
  return __builtin_convertvector(quotient, TInt4) + centre;
}

// Eight lanes of the low 16 bits of a's lanes, then b's.
TShort8 Low16(TInt4 a, TInt4 b) {
  using TShort4 = std::int16_t __attribute__((vector_size(8)));
  const TShort4 low = __builtin_convertvector(a, TShort4),
                high = __builtin_convertvector(b, TShort4);
  return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

// A projected vertex as the faces take it: screen x, screen y, rotated depth and a spare word,
// so that a face's four corners come as four 8-byte loads.
struct TProjected {
  std::int16_t x, y, depth, spare;
};

// Group j0 .. j0 + 7: rotated as Rotate does, divided as PerspectiveDivide does.
void ProjectGroup(const TRotation& r, std::int32_t view, int j0, TProjected* out) {
  TShort8 x, y, z;
  std::memcpy(&x, Distinct.x + j0, 16);
  std::memcpy(&y, Distinct.y + j0, 16);
  std::memcpy(&z, Distinct.z + j0, 16);
  auto lanes = [](std::int16_t v) { return TWord8{} + static_cast<std::uint16_t>(v); };
  const TWord8 s1 = lanes(r.s1), c1 = lanes(r.c1), s2 = lanes(r.s2), c2 = lanes(r.c2),
               s3 = lanes(r.s3), c3 = lanes(r.c3);
  const TShort8 y1 = Difference8(y, c1, z, s1), z1 = Sum8(y, s1, z, c1);
  const TShort8 x2 = Difference8(x, c2, z1, s2), z2 = Sum8(x, s2, z1, c2);
  const TShort8 x3 = Difference8(x2, c3, y1, s3), y3 = Sum8(x2, s3, y1, c3);

  const auto low = [](TShort8 v) {
    return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3), TInt4);
  };
  const auto high = [](TShort8 v) {
    return __builtin_convertvector(__builtin_shufflevector(v, v, 4, 5, 6, 7), TInt4);
  };
  const TInt4 q_low = low(z2) + view, q_high = high(z2) + view;
  const TInt4 too_small = (q_low < 1) | (q_high < 1);
  std::uint64_t any[2];
  std::memcpy(any, &too_small, 16);
  if ((any[0] | any[1]) != 0) {
    for (int i = 0; i < 8; ++i) {
      const std::int32_t q = static_cast<std::int32_t>(z2[i]) + view;
      out[j0 + i] = {pc::wrap16(PerspectiveDivide(static_cast<std::int32_t>(x3[i]) * 128, q) + 160),
                     pc::wrap16(PerspectiveDivide(static_cast<std::int32_t>(y3[i]) * 128, q) + 100),
                     z2[i], 0};
    }
    return;
  }
  const TInt4 sx_low = Divide4(low(x3), q_low, 160), sx_high = Divide4(high(x3), q_high, 160);
  const TInt4 sy_low = Divide4(low(y3), q_low, 100), sy_high = Divide4(high(y3), q_high, 100);
  const TShort8 sx = Low16(sx_low, sx_high), sy = Low16(sy_low, sy_high);

  // Interleaved to x, y, depth, 0 for each vertex.
  const TShort8 none{};
  const TShort8 xy_low = __builtin_shufflevector(sx, sy, 0, 8, 1, 9, 2, 10, 3, 11),
                xy_high = __builtin_shufflevector(sx, sy, 4, 12, 5, 13, 6, 14, 7, 15),
                d_low = __builtin_shufflevector(z2, none, 0, 8, 1, 9, 2, 10, 3, 11),
                d_high = __builtin_shufflevector(z2, none, 4, 12, 5, 13, 6, 14, 7, 15);
  const TShort8 v01 = __builtin_shufflevector(xy_low, d_low, 0, 1, 8, 9, 2, 3, 10, 11),
                v23 = __builtin_shufflevector(xy_low, d_low, 4, 5, 12, 13, 6, 7, 14, 15),
                v45 = __builtin_shufflevector(xy_high, d_high, 0, 1, 8, 9, 2, 3, 10, 11),
                v67 = __builtin_shufflevector(xy_high, d_high, 4, 5, 12, 13, 6, 7, 14, 15);
  std::memcpy(out + j0, &v01, 16);
  std::memcpy(out + j0 + 2, &v23, 16);
  std::memcpy(out + j0 + 4, &v45, 16);
  std::memcpy(out + j0 + 6, &v67, 16);
}

// Face k's corners from the projected vertices: x and y side by side, then the depths, and
// their mean as ProjectQuad takes it.
void GatherFace(const TProjected* projected, const std::uint16_t* corner, TScreenQuad& q) {
  static_assert(offsetof(TScreenQuad, screenY) == offsetof(TScreenQuad, screenX) + 8);
#ifdef __SSE2__
  // A 4 x 4 transpose of the corners' words, in the vector registers.
  const auto corner_at = [&](int i) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(projected + corner[i]));
  };
  const __m128i a = _mm_unpacklo_epi64(corner_at(0), corner_at(1));  // x0 y0 d0 - x1 y1 d1 -
  const __m128i b = _mm_unpacklo_epi64(corner_at(2), corner_at(3));  // x2 y2 d2 - x3 y3 d3 -
  const __m128i t0 = _mm_unpacklo_epi16(a, b);                       // x0 x2 y0 y2 d0 d2 - -
  const __m128i t1 = _mm_unpackhi_epi16(a, b);                       // x1 x3 y1 y3 d1 d3 - -
  const __m128i xy = _mm_unpacklo_epi16(t0, t1);                     // x0..x3 y0..y3
  const __m128i d = _mm_unpackhi_epi16(t0, t1);                      // d0..d3 - - - -
  _mm_storeu_si128(
      reinterpret_cast<__m128i*>(reinterpret_cast<char*>(&q) + offsetof(TScreenQuad, screenX)), xy);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(q.vertexDepth), d);
#else
  for (int i = 0; i < 4; ++i) {
    const TProjected& p = projected[corner[i]];
    q.screenX[i] = p.x;
    q.screenY[i] = p.y;
    q.vertexDepth[i] = p.depth;
  }
#endif
  const std::int16_t sum = pc::add16(pc::add16(q.vertexDepth[0], q.vertexDepth[1]),
                                     pc::add16(q.vertexDepth[2], q.vertexDepth[3]));
  q.meanDepth = pc::div16(sum, 4);
}

}  // namespace

void ProjectFaces(std::int16_t count, std::int16_t a1, std::int16_t a2, std::int16_t a3) {
  const int faces = std::clamp<int>(count, 0, kFaceCapacity);
  if (faces == 0) return;
  if (faces != Distinct.faceCount ||
      std::memcmp(Distinct.faces + 1, ModelQuad + 1, faces * sizeof(TModelQuad)) != 0) {
    FindDistinctVertices(faces);
  }

  // Each distinct vertex as ProjectQuad projects it, eight at a time.
  const TRotation r = LookUpRotation(a1, a2, a3);
  const std::int32_t view = ViewDistance;
  alignas(16) TProjected projected[kMaxDistinct];
  for (int j = 0; j < Distinct.count; j += 8) ProjectGroup(r, view, j, projected);
  for (int k = 1; k <= faces; ++k) GatherFace(projected, Distinct.corner[k], ScreenQuad[k]);
}

}  // namespace Renderer
