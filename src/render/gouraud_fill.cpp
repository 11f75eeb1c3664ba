#include <algorithm>

#include "gouraud_setup.h"
#include "gouraud_walk.h"
#include "pc/memory.h"
#include "render/triangle_fill.h"
#include "shade_span.h"
#include "span_vectors.h"
#include "triangle_setup.h"

namespace Renderer {

TEdgePair GouraudEdgeTable[kEdgeTableRows];
TEdgePair GouraudShadeTable[kEdgeTableRows];

namespace {

// Points sorted and adjusted.
void ScanSortedTriangle(const TSortedPoint& p1, const TSortedPoint& p2, const TSortedPoint& p3,
                        std::uint16_t target) {
  const TGouraudSlopes m = SlopesOf<Slope>(p1, p2, p3);
  std::int32_t L = pc::fix16(p1.x);
  std::int32_t S = L;
  std::int32_t LS = pc::fix16(p1.shade);
  std::int32_t SS = LS;
  int rows = 0;
  for (std::int32_t n = p2.y - p1.y; n > 0 && rows < kEdgeTableRows; --n) {
    L = pc::add32(L, m.m13);
    S = pc::add32(S, m.m12);
    GouraudEdgeTable[rows] = {L, S};
    LS = pc::add32(LS, m.g13);
    SS = pc::add32(SS, m.g12);
    GouraudShadeTable[rows++] = {LS, SS};
  }
  for (std::int32_t n = p3.y - p2.y; n > 0 && rows < kEdgeTableRows; --n) {
    L = pc::add32(L, m.m13);
    S = pc::add32(S, m.m23);
    GouraudEdgeTable[rows] = {L, S};
    LS = pc::add32(LS, m.g13);
    SS = pc::add32(SS, m.g23);
    GouraudShadeTable[rows++] = {LS, SS};
  }

  // Every span starts at its left end from the long edge's shade, whichever side that edge
  // lies on.
  std::uint8_t* segment = pc::FarPtr{target, 0}.segment_base();
  std::uint16_t row = RowOffset(p1.y);
  for (int e = 0; e < rows; ++e, row = static_cast<std::uint16_t>(row + 320)) {
    std::int16_t left = pc::fix16_int(GouraudEdgeTable[e].longEdge);
    std::int16_t right = pc::fix16_int(GouraudEdgeTable[e].shortEdge);
    if (left > right) std::swap(left, right);
    WriteShadeSpan(segment, static_cast<std::uint16_t>(row + left), right - left + 1,
                   pc::fix16_int(GouraudShadeTable[e].longEdge),
                   pc::fix16_int(GouraudShadeTable[e].shortEdge));
  }
}

}  // namespace

void ScanGouraudTriangle(std::uint16_t target, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                         std::int16_t y2, std::int16_t x3, std::int16_t y3, std::int16_t s1,
                         std::int16_t s2, std::int16_t s3) {
  TSortedPoint p1{x1, y1, s1}, p2{x2, y2, s2}, p3{x3, y3, s3};
  SortAndAdjust(p1, p2, p3);
  ScanSortedTriangle(p1, p2, p3, target);
}

namespace {

// Looked up once: the walk runs for most triangles of every frame.
enum class TWalkForm { kPortable, kAvx2, kMasked };
TWalkForm WalkForm() {
  return HasMaskedWalk() ? TWalkForm::kMasked
         : HasAvx2Walk() ? TWalkForm::kAvx2
                         : TWalkForm::kPortable;
}
const TWalkForm kWalkForm = WalkForm();

// The portable form and the one for processors with masked byte stores.
void FillGouraudTriangleOtherForms(std::uint16_t target, std::int16_t x1, std::int16_t y1,
                                   std::int16_t x2, std::int16_t y2, std::int16_t x3,
                                   std::int16_t y3, std::int16_t s1, std::int16_t s2,
                                   std::int16_t s3) {
  TSortedPoint p1{x1, y1, s1}, p2{x2, y2, s2}, p3{x3, y3, s3};
  SortAndAdjust(p1, p2, p3);
  if (!OnScreen(p1, p2, p3)) {
    ScanSortedTriangle(p1, p2, p3, target);
    return;
  }
  const TGouraudWalk walk = OnScreenWalk(p1, p2, p3, target);
  if (kWalkForm == TWalkForm::kMasked) {
    WalkOnScreenMasked(walk);
  } else {
    WalkOnScreen(walk);
  }
}

// The face's triangles one after the other, through the form this processor runs.
void FillGouraudQuadOneByOne(std::uint16_t target, const std::int16_t (&x)[4],
                             const std::int16_t (&y)[4], const std::int16_t (&shade)[4]) {
  FillGouraudTriangle(target, x[0], y[0], x[1], y[1], x[2], y[2], shade[0], shade[1], shade[2]);
  FillGouraudTriangle(target, x[0], y[0], x[3], y[3], x[2], y[2], shade[0], shade[3], shade[2]);
}

}  // namespace

#if defined(__x86_64__) && defined(__ELF__) && !defined(__EMSCRIPTEN__)

// The form is chosen once, as the program is loaded, and each call goes straight to it, with
// its arguments as they came. The choice runs before anything is set up (the sanitizers
// included), so it asks the processor directly and touches nothing else: the same choice as
// WalkForm's.
namespace {
// Whether the AVX2 forms run: AVX2, and no masked byte stores (those run the masked walk).
__attribute__((always_inline, no_sanitize("address", "thread", "undefined"))) inline bool
ChoosesAvx2Forms() {
  __builtin_cpu_init();
  const bool masked = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  return !masked && __builtin_cpu_supports("avx2");
}
}  // namespace

using TFillForm = decltype(&FillGouraudTriangleOtherForms);
extern "C" {
// Named only by the attribute below, hence kept as used; of external linkage, with a name of its
// own, as clang finds an ifunc's chooser only by its symbol.
__attribute__((used, no_sanitize("address", "thread", "undefined"))) TFillForm
bramblix_choose_gouraud_fill() {
  return ChoosesAvx2Forms() ? &FillGouraudTriangleAvx2 : &FillGouraudTriangleOtherForms;
}
}
void FillGouraudTriangle(std::uint16_t target, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                         std::int16_t y2, std::int16_t x3, std::int16_t y3, std::int16_t s1,
                         std::int16_t s2, std::int16_t s3)
    __attribute__((ifunc("bramblix_choose_gouraud_fill")));

// The face's form, chosen the same way.
using TQuadForm = decltype(&FillGouraudQuadOneByOne);
extern "C" {
__attribute__((used, no_sanitize("address", "thread", "undefined"))) TQuadForm
bramblix_choose_gouraud_quad() {
  return ChoosesAvx2Forms() ? &FillGouraudQuadAvx2 : &FillGouraudQuadOneByOne;
}
}
void FillGouraudQuad(std::uint16_t target, const std::int16_t (&x)[4], const std::int16_t (&y)[4],
                     const std::int16_t (&shade)[4])
    __attribute__((ifunc("bramblix_choose_gouraud_quad")));

#else

void FillGouraudTriangle(std::uint16_t target, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                         std::int16_t y2, std::int16_t x3, std::int16_t y3, std::int16_t s1,
                         std::int16_t s2, std::int16_t s3) {
  FillGouraudTriangleOtherForms(target, x1, y1, x2, y2, x3, y3, s1, s2, s3);
}
void FillGouraudQuad(std::uint16_t target, const std::int16_t (&x)[4], const std::int16_t (&y)[4],
                     const std::int16_t (&shade)[4]) {
  FillGouraudQuadOneByOne(target, x, y, shade);
}

#endif

}  // namespace Renderer
