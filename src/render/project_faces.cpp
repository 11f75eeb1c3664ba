#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "pc/fixed_width.h"
#include "projection_divide.h"
#include "projection_forms.h"
#include "render/faces.h"
#include "render/rotation.h"

namespace Renderer {

namespace {

// The distinct vertices of the face table as it was when they were last found, and which of
// them each corner of each face is. Found again whenever the table's faces differ.
// The coordinates are kept side by side, sixteen vertices to a group; the last group is padded
// with the origin.
constexpr int kMaxDistinct = 4 * kFaceCapacity + 16;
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
  for (int j = Distinct.count; j % 16 != 0; ++j) Distinct.x[j] = Distinct.y[j] = Distinct.z[j] = 0;
  std::memcpy(Distinct.faces + 1, ModelQuad + 1, faces * sizeof(TModelQuad));
  Distinct.faceCount = faces;
}

using TShort8 = std::int16_t __attribute__((vector_size(16)));

// The lane helpers below are always inlined, so their 32-byte vectors never cross a call (the
// build turns off the compilers' note that such vectors pass differently without AVX).
template <class To, class From>
[[gnu::always_inline]] inline To Bits(From v) {
  static_assert(sizeof(To) == sizeof(From));
  To t;
  std::memcpy(&t, &v, sizeof t);
  return t;
}

// N vertices side by side: 16-bit lanes, and 32-bit lanes for half of them. (Each width is
// spelled out: the compiler drops a vector size that depends on a template parameter.)
template <int N>
struct TLanes;
template <>
struct TLanes<8> {
  using Short = std::int16_t __attribute__((vector_size(16)));
  using Word = std::uint16_t __attribute__((vector_size(16)));
  using HalfShort = std::int16_t __attribute__((vector_size(8)));
  using Int = std::int32_t __attribute__((vector_size(16)));
  using Float = float __attribute__((vector_size(16)));
};
template <>
struct TLanes<16> {
  using Short = std::int16_t __attribute__((vector_size(32)));
  using Word = std::uint16_t __attribute__((vector_size(32)));
  using HalfShort = std::int16_t __attribute__((vector_size(16)));
  using Int = std::int32_t __attribute__((vector_size(32)));
  using Float = float __attribute__((vector_size(32)));
};

// ScaledDifference and ScaledSum on N lanes: 16-bit products and sums, shifted right by 8.
template <class S, class W>
[[gnu::always_inline]] inline S Difference(S a, W p, S b, W q) {
  return Bits<S>(Bits<W>(a) * p - Bits<W>(b) * q) >> 8;
}
template <class S, class W>
[[gnu::always_inline]] inline S Sum(S a, W p, S b, W q) {
  return Bits<S>(Bits<W>(a) * p + Bits<W>(b) * q) >> 8;
}

// c * 128 div divisor + centre on lanes whose divisors are all at least 1. |c * 128| < 2^22
// and the divisor is an integer below 2^24, so both are exact as floats, and the correctly
// rounded quotient is off by less than the distance 1 / divisor to the next integer:
// truncating it gives the truncating division.
template <int N>
[[gnu::always_inline]] inline typename TLanes<N>::Int Divide(typename TLanes<N>::Int c,
                                                             typename TLanes<N>::Int divisor,
                                                             std::int32_t centre) {
  using F = typename TLanes<N>::Float;
  const F quotient = __builtin_convertvector(c * 128, F) / __builtin_convertvector(divisor, F);
  return __builtin_convertvector(quotient, typename TLanes<N>::Int) + centre;
}

// The first (half 0) or last (half 1) N / 2 lanes of v, widened to 32 bits.
template <int N>
[[gnu::always_inline]] inline typename TLanes<N>::Int Widen(typename TLanes<N>::Short v, int half) {
  typename TLanes<N>::HalfShort h;
  std::memcpy(&h, reinterpret_cast<const char*>(&v) + half * N, N);
  return __builtin_convertvector(h, typename TLanes<N>::Int);
}

// N lanes of the low 16 bits of a's lanes, then b's.
template <int N>
[[gnu::always_inline]] inline typename TLanes<N>::Short Low16(typename TLanes<N>::Int a,
                                                              typename TLanes<N>::Int b) {
  using H = typename TLanes<N>::HalfShort;
  const H low = __builtin_convertvector(a, H), high = __builtin_convertvector(b, H);
  typename TLanes<N>::Short s;
  std::memcpy(&s, &low, N);
  std::memcpy(reinterpret_cast<char*>(&s) + N, &high, N);
  return s;
}

// A projected vertex as the faces take it: screen x, screen y, rotated depth and a spare word,
// so that a face's four corners come as four 8-byte loads.
struct TProjected {
  std::int16_t x, y, depth, spare;
};

// Eight vertices' x, y and depth, interleaved to x, y, depth, 0 for each.
[[gnu::always_inline]] inline void Interleave8(TShort8 sx, TShort8 sy, TShort8 z, TProjected* out) {
  const TShort8 none{};
  const TShort8 xy_low = __builtin_shufflevector(sx, sy, 0, 8, 1, 9, 2, 10, 3, 11),
                xy_high = __builtin_shufflevector(sx, sy, 4, 12, 5, 13, 6, 14, 7, 15),
                d_low = __builtin_shufflevector(z, none, 0, 8, 1, 9, 2, 10, 3, 11),
                d_high = __builtin_shufflevector(z, none, 4, 12, 5, 13, 6, 14, 7, 15);
  const TShort8 v01 = __builtin_shufflevector(xy_low, d_low, 0, 1, 8, 9, 2, 3, 10, 11),
                v23 = __builtin_shufflevector(xy_low, d_low, 4, 5, 12, 13, 6, 7, 14, 15),
                v45 = __builtin_shufflevector(xy_high, d_high, 0, 1, 8, 9, 2, 3, 10, 11),
                v67 = __builtin_shufflevector(xy_high, d_high, 4, 5, 12, 13, 6, 7, 14, 15);
  std::memcpy(out, &v01, 16);
  std::memcpy(out + 2, &v23, 16);
  std::memcpy(out + 4, &v45, 16);
  std::memcpy(out + 6, &v67, 16);
}

// Group j0 .. j0 + N - 1: rotated as Rotate does, divided as PerspectiveDivide does.
template <int N>
[[gnu::always_inline]] inline void ProjectGroup(const TRotation& r, std::int32_t view, int j0,
                                                TProjected* out) {
  using S = typename TLanes<N>::Short;
  using W = typename TLanes<N>::Word;
  using I = typename TLanes<N>::Int;
  S x, y, z;
  std::memcpy(&x, Distinct.x + j0, sizeof x);
  std::memcpy(&y, Distinct.y + j0, sizeof y);
  std::memcpy(&z, Distinct.z + j0, sizeof z);
  const W s1 = W{} + static_cast<std::uint16_t>(r.s1), c1 = W{} + static_cast<std::uint16_t>(r.c1),
          s2 = W{} + static_cast<std::uint16_t>(r.s2), c2 = W{} + static_cast<std::uint16_t>(r.c2),
          s3 = W{} + static_cast<std::uint16_t>(r.s3), c3 = W{} + static_cast<std::uint16_t>(r.c3);
  const S y1 = Difference(y, c1, z, s1), z1 = Sum(y, s1, z, c1);
  const S x2 = Difference(x, c2, z1, s2), z2 = Sum(x, s2, z1, c2);
  const S x3 = Difference(x2, c3, y1, s3), y3 = Sum(x2, s3, y1, c3);

  const I q_low = Widen<N>(z2, 0) + view, q_high = Widen<N>(z2, 1) + view;
  const I too_small = (q_low < 1) | (q_high < 1);
  std::uint64_t any[N / 4];
  std::memcpy(any, &too_small, sizeof any);
  std::uint64_t some = 0;
  for (const std::uint64_t a : any) some |= a;
  if (some != 0) {
    std::int16_t lx[N], ly[N], lz[N];
    std::memcpy(lx, &x3, sizeof lx);
    std::memcpy(ly, &y3, sizeof ly);
    std::memcpy(lz, &z2, sizeof lz);
    for (int i = 0; i < N; ++i) {
      const std::int32_t q = static_cast<std::int32_t>(lz[i]) + view;
      out[j0 + i] = {pc::wrap16(PerspectiveDivide(static_cast<std::int32_t>(lx[i]) * 128, q) + 160),
                     pc::wrap16(PerspectiveDivide(static_cast<std::int32_t>(ly[i]) * 128, q) + 100),
                     lz[i], 0};
    }
    return;
  }
  const S sx =
      Low16<N>(Divide<N>(Widen<N>(x3, 0), q_low, 160), Divide<N>(Widen<N>(x3, 1), q_high, 160));
  const S sy =
      Low16<N>(Divide<N>(Widen<N>(y3, 0), q_low, 100), Divide<N>(Widen<N>(y3, 1), q_high, 100));
  for (int c = 0; c < N / 8; ++c) {
    TShort8 cx, cy, cz;
    std::memcpy(&cx, reinterpret_cast<const char*>(&sx) + 16 * c, 16);
    std::memcpy(&cy, reinterpret_cast<const char*>(&sy) + 16 * c, 16);
    std::memcpy(&cz, reinterpret_cast<const char*>(&z2) + 16 * c, 16);
    Interleave8(cx, cy, cz, out + j0 + 8 * c);
  }
}

// Every distinct vertex, eight or sixteen at a time.
void ProjectVerticesBy8(const TRotation& r, std::int32_t view, TProjected* out) {
  for (int j = 0; j < Distinct.count; j += 8) ProjectGroup<8>(r, view, j, out);
}
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
[[gnu::target("avx2")]] void ProjectVerticesBy16(const TRotation& r, std::int32_t view,
                                                 TProjected* out) {
  for (int j = 0; j < Distinct.count; j += 16) ProjectGroup<16>(r, view, j, out);
}
#endif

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

bool HasAvx2Projection() {
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

TProjectionForm ProjectionForm =
    HasAvx2Projection() ? TProjectionForm::Avx2 : TProjectionForm::Portable;

void ProjectFaces(std::int16_t count, std::int16_t a1, std::int16_t a2, std::int16_t a3) {
  const int faces = std::clamp<int>(count, 0, kFaceCapacity);
  if (faces == 0) return;
  if (faces != Distinct.faceCount ||
      std::memcmp(Distinct.faces + 1, ModelQuad + 1, faces * sizeof(TModelQuad)) != 0) {
    FindDistinctVertices(faces);
  }

  // Each distinct vertex as ProjectQuad projects it.
  const TRotation r = LookUpRotation(a1, a2, a3);
  const std::int32_t view = ViewDistance;
  alignas(16) TProjected projected[kMaxDistinct];
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
  if (ProjectionForm == TProjectionForm::Avx2) {
    ProjectVerticesBy16(r, view, projected);
  } else {
    ProjectVerticesBy8(r, view, projected);
  }
#else
  ProjectVerticesBy8(r, view, projected);
#endif
  for (int k = 1; k <= faces; ++k) GatherFace(projected, Distinct.corner[k], ScreenQuad[k]);
}

}  // namespace Renderer
