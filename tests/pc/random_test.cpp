#include <gtest/gtest.h>

#include "pc/random.h"

namespace {

TEST(Random, FollowsTheGeneratorFromStateZero) {
  pc::set_random_state(0);
  // x1 = 1, x2 = 134775814, x3 = 134775814 * 134775813 + 1 mod 2^32.
  std::uint32_t x = 0;
  for (int i = 0; i < 5; ++i) {
    x = x * 134775813u + 1u;
    const auto expected = static_cast<std::uint16_t>((static_cast<std::uint64_t>(x) * 193) >> 32);
    EXPECT_EQ(pc::Random(193), expected);
  }
  pc::set_random_state(0);
  EXPECT_EQ(pc::Random(32), 0) << "the first draw from state 0 is tiny (x = 1)";
  EXPECT_EQ(pc::random_state(), 1u);
  EXPECT_EQ(pc::Random(32), static_cast<std::uint16_t>((134775814ull * 32) >> 32));
  EXPECT_EQ(pc::Random(0), 0);
}

}  // namespace
