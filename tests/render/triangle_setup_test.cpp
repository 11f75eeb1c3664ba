#include <gtest/gtest.h>

#include "triangle_setup.h"

namespace {

// The multiply gives the division's quotient over its whole range, both signs, every row count.
TEST(TriangleSetup, FastSlopeIsTheTruncatingDivision) {
  for (std::int32_t rows = 1; rows <= 256; ++rows) {
    for (std::int32_t to = -512; to <= 512; ++to) {
      ASSERT_EQ(Renderer::FastSlope(0, to, rows), Renderer::Slope(0, to, rows))
          << to << " over " << rows << " rows";
    }
  }
  EXPECT_EQ(Renderer::FastSlope(300, 17, 200), Renderer::Slope(300, 17, 200));
}

// The same for the product in double precision that the vector forms use.
TEST(TriangleSetup, ScaledSlopeIsTheTruncatingDivision) {
  for (std::int32_t rows = 1; rows <= 256; ++rows) {
    for (std::int32_t to = -512; to <= 512; ++to) {
      ASSERT_EQ(Renderer::ScaledSlope(0, to, rows), Renderer::Slope(0, to, rows))
          << to << " over " << rows << " rows";
    }
  }
}

}  // namespace
