// VESPIN's fade levels. The level `j` is kept in single precision; each step is formed in double
// precision and stored back rounded, so the levels fall just short of the round values (the
// last picture fade-in level is 0.99999934, not 1).
#pragma once

#include <cstdint>

namespace Vespin {

inline constexpr double kPictureFadeStep = 0.01;
inline constexpr double kFrameFadeStep = 0.03;

// j + step, formed in double precision and stored in single precision.
constexpr float AddStep(float j, double step) {
  return static_cast<float>(static_cast<double>(j) + step);
}

// A 6-bit colour value at level j: the exact product truncated toward zero, its low byte kept.
constexpr std::uint8_t Scale(std::int16_t value, float j) {
  return static_cast<std::uint8_t>(
      static_cast<std::int32_t>(static_cast<double>(value) * static_cast<double>(j)));
}

// The three fades: each calls `step` with every level in turn and returns the level at which the
// loop ended.
template <class Step>
float PictureFadeIn(Step&& step) {
  float j = 0.0f;
  while (j < 1.0) {
    step(j);
    j = AddStep(j, kPictureFadeStep);
  }
  return j;
}

template <class Step>
float PictureFadeOut(Step&& step) {
  float j = 1.0f;
  while (j >= 0.0) {
    step(j);
    j = AddStep(j, -kPictureFadeStep);
  }
  return j;
}

template <class Step>
float FrameFadeIn(Step&& step) {
  float j = 0.0f;
  while (j < 1.0) {
    step(j);
    j = AddStep(j, kFrameFadeStep);
  }
  return j;
}

}  // namespace Vespin
