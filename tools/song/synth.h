// What the instrument makers share: fixed noise, a one-pole filter, the 8-bit conversion.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "mod_file.h"

namespace song::synth {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A fixed xorshift generator: the same noise on every build, uniform over -1..1.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// A one-pole low-pass: `keep` of the last output plus the rest of the input. Subtracting its
// output from the input gives the matching high-pass.
class Smooth {
 public:
  explicit Smooth(double keep) : keep_(keep) {}
  double operator()(double in) { return out_ = keep_ * out_ + (1.0 - keep_) * in; }

 private:
  double keep_;
  double out_ = 0.0;
};

// Scales the wave so that its peak reaches 127 and rounds it to 8 bits.
inline std::vector<std::int8_t> ToBytes(const std::vector<double>& wave) {
  double top = 1e-9;
  for (double v : wave) top = std::max(top, std::abs(v));
  std::vector<std::int8_t> out(wave.size());
  for (std::size_t i = 0; i < wave.size(); ++i) {
    out[i] = static_cast<std::int8_t>(std::clamp(std::round(wave[i] / top * 127.0), -128.0, 127.0));
  }
  return out;
}

// Fades the last samples of a one-shot so that it ends silent, without a click.
inline void FadeTail(std::vector<double>& wave, std::size_t count) {
  count = std::min(count, wave.size());
  for (std::size_t i = 0; i < count; ++i) {
    wave[wave.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(count);
  }
}

// Drives the wave into a soft clip, `drive` times its peak: its quick peaks no longer take up
// the 8 bits that the body of the sound needs (a louder sample at the same peak).
inline void SoftClip(std::vector<double>& wave, double drive) {
  double top = 1e-9;
  for (double v : wave) top = std::max(top, std::abs(v));
  for (double& v : wave) v = std::tanh(drive * v / top);
}

inline Sample Build(const char* name, const std::vector<double>& wave) {
  Sample s;
  s.name = name;
  s.data = ToBytes(wave);
  return s;
}

// The sample looped over its whole length.
inline Sample BuildLoop(const char* name, const std::vector<double>& wave, std::size_t loopStart) {
  Sample s = Build(name, wave);
  s.loopStart = static_cast<std::uint32_t>(loopStart);
  s.loopLength = static_cast<std::uint32_t>(wave.size() - loopStart);
  return s;
}

}  // namespace song::synth
