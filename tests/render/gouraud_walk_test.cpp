#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "gouraud_walk.h"
#include "pc/fixed_width.h"
#include "render/triangle_fill.h"
#include "span_vectors.h"
#include "triangle_setup.h"

namespace {

// What a walk leaves behind: the screen and the bytes of both tables.
struct Result {
  std::vector<std::uint8_t> screen, edges, shades;
};

std::vector<std::uint8_t> BytesOf(const Renderer::TEdgePair (&table)[Renderer::kEdgeTableRows]) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(table);
  return {bytes, bytes + sizeof table};
}

Result Walk(void (*walk)(const Renderer::TGouraudWalk&), Renderer::TGouraudWalk w,
            const std::vector<std::uint8_t>& background) {
  Result r{background, {}, {}};
  // The walk needs sixteen readable bytes past every span's first pixel, as the segment has.
  r.screen.resize(64016);
  const Renderer::TEdgePair poison{0x5A5A5A5A, -0x5A5A5A5B};
  std::fill(std::begin(Renderer::GouraudEdgeTable), std::end(Renderer::GouraudEdgeTable), poison);
  std::fill(std::begin(Renderer::GouraudShadeTable), std::end(Renderer::GouraudShadeTable), poison);
  w.row = r.screen.data() + (w.row - background.data());
  walk(w);
  r.screen.resize(64000);
  r.edges = BytesOf(Renderer::GouraudEdgeTable);
  r.shades = BytesOf(Renderer::GouraudShadeTable);
  return r;
}

// Random triangles of the kind the fillers walk (on the screen, narrow enough for the step
// table, shades close together), from slivers to the widest allowed, walked by the portable
// form and by form over a random screen: the same bytes and the same table entries.
void ExpectWalksAsThePortableWalk(void (*form)(const Renderer::TGouraudWalk&)) {
  std::mt19937 random(1993);
  auto in = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
  std::vector<std::uint8_t> background(64000);
  for (auto& b : background) b = static_cast<std::uint8_t>(random());
  for (int round = 0; round < 3000; ++round) {
    const int spread = round % 3 == 0 ? 62 : in(0, 8);
    const int x0 = in(1, 319 - spread);
    const int y1 = in(0, 197), y2 = in(y1 + 1, std::min(y1 + 60, 199));
    const int y3 = in(y2 + 1, std::min(y2 + 60, 200));
    const int s0 = in(-16384, 16383 - 32);
    Renderer::TSortedPoint p1{x0 + in(0, spread), y1, s0 + in(0, 32)};
    Renderer::TSortedPoint p2{x0 + in(0, spread), y2, s0 + in(0, 32)};
    Renderer::TSortedPoint p3{x0 + in(0, spread), y3, s0 + in(0, 32)};
    using Renderer::Slope;
    const Renderer::TLanes4 upper = {Slope(p1.x, p3.x, y3 - y1), Slope(p1.x, p2.x, y2 - y1),
                                     Slope(p1.shade, p3.shade, y3 - y1 + 1),
                                     Slope(p1.shade, p2.shade, y2 - y1 + 1)};
    const Renderer::TLanes4 lower = {upper[0], Slope(p2.x, p3.x, y3 - y2), upper[2],
                                     Slope(p2.shade, p3.shade, y3 - y2 + 1)};
    const std::int32_t x = pc::fix16(p1.x), s = pc::fix16(p1.shade);
    const Renderer::TGouraudWalk walk = {
        {x, x, s, s}, {upper, lower}, y2 - y1, y3 - y1, background.data() + 320 * y1};
    const Result portable = Walk(Renderer::WalkOnScreen, walk, background);
    const Result other = Walk(form, walk, background);
    ASSERT_TRUE(portable.screen == other.screen) << "round " << round;
    ASSERT_TRUE(portable.edges == other.edges) << "round " << round;
    ASSERT_TRUE(portable.shades == other.shades) << "round " << round;
  }
}

TEST(GouraudWalk, MaskedWalkWritesWhatThePortableWalkWrites) {
  if (!Renderer::HasMaskedWalk()) GTEST_SKIP() << "this processor has no masked byte stores";
  ExpectWalksAsThePortableWalk(Renderer::WalkOnScreenMasked);
}

TEST(GouraudWalk, Avx2WalkWritesWhatThePortableWalkWrites) {
  if (!Renderer::HasAvx2Walk()) GTEST_SKIP() << "this processor has no AVX2";
  ExpectWalksAsThePortableWalk(Renderer::WalkOnScreenAvx2);
}

}  // namespace
