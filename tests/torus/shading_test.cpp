#include <gtest/gtest.h>

#include <vector>

#include "torus/torus_frame.h"

namespace {

struct ShadeCase {
  int16_t depth;
  int torus, ring;
};

// Nearer is brighter: depth -100 is the top of each ramp, 100 its bottom.
TEST(Shading, TorusAndRingFormulas) {
  const std::vector<ShadeCase> cases = {
      {-100, 63, 127}, {0, 32, 96}, {100, 0, 64}, {93, 3, 67}, {-34, 43, 107}};
  for (const ShadeCase& c : cases) {
    EXPECT_EQ(TorusFrame::TorusShade(c.depth), c.torus) << "depth " << c.depth;
    EXPECT_EQ(TorusFrame::RingColour(c.depth), c.ring) << "depth " << c.depth;
  }
}

}  // namespace
