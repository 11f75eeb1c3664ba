/*
 * Compares different forms of the flat filler with each other instead of with fixed pixels. The
 * portable and AVX2 triangle forms must agree, and a quad call must equal two triangle calls. Each
 * comparison starts both sides from the same segment and edge table, copies both out after
 * drawing, and compares the copies byte by byte. The generators have fixed seeds, so a reported
 * round number can be reproduced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "flat_forms.h"
#include "render/triangle_fill.h"
#include "test_segment.h"

namespace {

class FlatForms : public render_test::FillerTest {};

// What a form leaves behind: the segment and the edge table.
struct Drawn {
  std::vector<std::uint8_t> segment, edges;
};

// Random triangles over a random segment, from slivers to the whole screen and some reaching
// past it (drawn by the scan, which both forms share): the same bytes and table entries.
TEST_F(FlatForms, Avx2FormWritesWhatThePortableFormWrites) {
  if (!Renderer::HasAvx2Fill()) GTEST_SKIP() << "this processor has no AVX2";
  std::mt19937 random(1994);
  // Both ends are included: in(0, 40) takes the remainder by 41. The range must not be empty,
  // since high = low - 1 would divide by zero.
  auto in = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
  std::vector<std::uint8_t> background(0x10000);
  for (auto& b : background) b = static_cast<std::uint8_t>(random());
  // Both forms must start from the same bytes. If the second drew over the first one's output, a
  // pixel or table entry it failed to write would still hold the right value and go unnoticed.
  auto draw = [&](decltype(&Renderer::FillFlatTriangle) form, const std::int16_t(&p)[7]) {
    std::memcpy(Segment(), background.data(), background.size());
    std::memset(Renderer::FlatEdgeTable, 0x5A, sizeof Renderer::FlatEdgeTable);
    form(render_test::kTargetSegment, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
    const auto* edges = reinterpret_cast<const std::uint8_t*>(Renderer::FlatEdgeTable);
    return Drawn{{Segment(), Segment() + 0x10000}, {edges, edges + sizeof Renderer::FlatEdgeTable}};
  };
  for (int round = 0; round < 2000; ++round) {
    const int spread = round % 4 == 0 ? 340 : in(0, 40);
    // 340 is the largest spread that works here: 330 - 340 = -10 leaves the single start -10, and
    // x then runs from -10 to 330, past both sides of the screen. With 341 the range would be
    // empty. Rows can reach 190 + 60 = 250, below the last screen row.
    const int x0 = in(-10, 330 - spread), y0 = in(-10, 190);
    std::int16_t p[7];
    for (int i = 0; i < 3; ++i) {
      p[2 * i] = static_cast<std::int16_t>(x0 + in(0, spread));
      p[2 * i + 1] = static_cast<std::int16_t>(y0 + in(0, std::min(spread, 60)));
    }
    p[6] = static_cast<std::int16_t>(in(0, 255));
    const Drawn portable = draw(Renderer::FillFlatTrianglePortable, p);
    const Drawn avx2 = draw(Renderer::FillFlatTriangleAvx2, p);
    ASSERT_TRUE(portable.segment == avx2.segment) << "round " << round;
    ASSERT_TRUE(portable.edges == avx2.edges) << "round " << round;
  }
}

// A face's two triangles as FillFlatQuad draws them and as two FillFlatTriangle calls: the same
// bytes and table entries, for faces on the screen and faces reaching past it.
using TQuadForm = void (*)(std::uint16_t, const std::int16_t (&)[4], const std::int16_t (&)[4],
                           std::int16_t, std::int16_t);
void ExpectQuadsAsTwoTriangles(TQuadForm form) {
  std::mt19937 random(1995);
  auto in = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
  std::uint8_t* const segment = pc::FarPtr{render_test::kTargetSegment, 0}.segment_base();
  std::vector<std::uint8_t> background(0x10000);
  for (auto& b : background) b = static_cast<std::uint8_t>(random());
  const auto drawn = [&] {
    const auto* edges = reinterpret_cast<const std::uint8_t*>(Renderer::FlatEdgeTable);
    return Drawn{{segment, segment + 0x10000}, {edges, edges + sizeof Renderer::FlatEdgeTable}};
  };
  const auto reset = [&] {
    std::memcpy(segment, background.data(), background.size());
    std::memset(Renderer::FlatEdgeTable, 0x5A, sizeof Renderer::FlatEdgeTable);
  };
  for (int round = 0; round < 2000; ++round) {
    const int spread = round % 4 == 0 ? 340 : in(0, 40);
    const int x0 = in(-10, 330 - spread), y0 = in(-10, 190);
    std::int16_t x[4], y[4];
    // The corners are drawn independently, so the faces may be crossed, folded or reduced to a
    // line, not just convex.
    for (int i = 0; i < 4; ++i) {
      x[i] = static_cast<std::int16_t>(x0 + in(0, spread));
      y[i] = static_cast<std::int16_t>(y0 + in(0, std::min(spread, 60)));
    }
    const auto c1 = static_cast<std::int16_t>(in(0, 255)),
               c2 = static_cast<std::int16_t>(in(0, 255));
    reset();
    // The triangles share the diagonal from corner 0 to corner 2. Their order counts: where both
    // write a pixel or an edge table row, the second one's value stays, so the quad form must give
    // the same winner.
    Renderer::FillFlatTriangle(render_test::kTargetSegment, x[0], y[0], x[1], y[1], x[2], y[2], c1);
    Renderer::FillFlatTriangle(render_test::kTargetSegment, x[0], y[0], x[3], y[3], x[2], y[2], c2);
    const Drawn expected = drawn();
    reset();
    form(render_test::kTargetSegment, x, y, c1, c2);
    const Drawn got = drawn();
    ASSERT_TRUE(got.segment == expected.segment) << "round " << round;
    ASSERT_TRUE(got.edges == expected.edges) << "round " << round;
  }
}

TEST_F(FlatForms, AFaceIsItsTwoTriangles) {
  ExpectQuadsAsTwoTriangles(Renderer::FillFlatQuad);
}

TEST_F(FlatForms, TheAvx2FaceIsItsTwoTriangles) {
  // The AVX2 form is called directly here, so the processor check has to come first; its
  // instructions would fault on a processor without them.
  if (!Renderer::HasAvx2Fill()) GTEST_SKIP() << "this processor has no AVX2";
  ExpectQuadsAsTwoTriangles(Renderer::FillFlatQuadAvx2);
}

}  // namespace
