#include <gtest/gtest.h>

#include <cstdint>

#include "pc/random.h"

namespace {

// The first draws from state 0, worked out by hand from x = x * 134775813 + 1 (mod 2^32) and
// (x * n) >> 32, each with the state it leaves.
TEST(Random, FirstDrawsFromStateZero) {
  const struct {
    std::uint16_t n;
    std::uint16_t draw;
    std::uint32_t state;
  } draws[] = {
      {193, 0, 1},          {193, 6, 134775814},   {193, 166, 3698175007},
      {193, 39, 870078620}, {193, 52, 1172187917}, {32, 21, 2884733762},
      {31, 9, 1368768587},  {8, 1, 694906232},     {65535, 24394, 1598751577},
      {2, 0, 1828254910},
  };
  pc::set_random_state(0);
  int k = 0;
  for (const auto& d : draws) {
    EXPECT_EQ(pc::Random(d.n), d.draw) << "draw " << k;
    EXPECT_EQ(pc::random_state(), d.state) << "draw " << k;
    ++k;
  }
}

TEST(Random, ZeroRangeGivesZeroAndStillAdvances) {
  pc::set_random_state(0);
  EXPECT_EQ(pc::Random(0), 0);
  EXPECT_EQ(pc::random_state(), 1u);
}

}  // namespace
