/*
 * Pins the exact float levels the three fades hand to their step callback, and the integers that
 * Scale makes of a level. LevelsOf runs a fade with a callback that records what it is given and
 * keeps the fade's return value. The second test builds its first two levels with AddStep and
 * passes them to Scale with the end levels of the fades.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fade/fade_levels.h"

namespace {

using namespace Vespin;

struct Levels {
  std::vector<float> shown;
  // What the fade returns; for PictureFadeOut it lies one step past the last level shown:
  // 0.00000066 - 0.01 is about -0.0099993.
  float after = 0;
};

template <class Fade>
Levels LevelsOf(Fade fade) {
  Levels l;
  l.after = fade([&](float j) { l.shown.push_back(j); });
  return l;
}

// The levels as single-precision sums of double-precision steps: just short of the round values.
TEST(FadeLevels, SequencesOfTheThreeFades) {
  const Levels in = LevelsOf([](auto step) { return PictureFadeIn(step); });
  ASSERT_EQ(in.shown.size(), 101u);
  EXPECT_EQ(in.shown[0], 0.0f);
  EXPECT_NEAR(in.shown[1], 0.0099999998, 1e-10);
  EXPECT_NEAR(in.shown[2], 0.0199999996, 1e-10);
  EXPECT_NEAR(in.shown[100], 0.99999934, 5e-9);

  const Levels out = LevelsOf([](auto step) { return PictureFadeOut(step); });
  ASSERT_EQ(out.shown.size(), 101u);
  EXPECT_EQ(out.shown[0], 1.0f);
  EXPECT_NEAR(out.shown[2], 0.98000002, 5e-9);
  EXPECT_NEAR(out.shown[100], 0.00000066, 5e-9);
  EXPECT_NEAR(out.after, -0.0099993, 5e-8);

  const Levels frame = LevelsOf([](auto step) { return FrameFadeIn(step); });
  // 33 steps of 0.03 after the 0 give 0.99; a further one would pass 1.
  ASSERT_EQ(frame.shown.size(), 34u);
  EXPECT_EQ(frame.shown[0], 0.0f);
  EXPECT_NEAR(frame.shown[2], 0.06, 1e-8);
  EXPECT_NEAR(frame.shown[33], 0.98999953, 5e-9);
}

// Truncation, never rounding, of the exact product.
TEST(FadeLevels, ProductsAreTruncated) {
  const float first = AddStep(0.0f, kPictureFadeStep);
  const float second = AddStep(first, kPictureFadeStep);
  const struct {
    std::int16_t value;
    float level;
    int shown;
  } cases[] = {{63, first, 0},        {63, second, 1},       {63, 0.99999934f, 62}, {63, 1.0f, 63},
               {32, 0.98999953f, 31}, {31, 0.98999953f, 30}, {1, 0.99999934f, 0}};
  // 63 * 0.0099999998 is 0.63, shown as 0; 63 * 0.99999934 is 62.99996, shown as 62, where
  // rounding would give 63.
  for (const auto& c : cases) {
    EXPECT_EQ(Scale(c.value, c.level), c.shown) << c.value << " at " << c.level;
  }
}

}  // namespace
