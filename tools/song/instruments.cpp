#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace song {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A fixed xorshift generator: the same noise on every build.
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

// Scales the wave so that its peak reaches `peak` (of 127) and rounds it to 8 bits.
std::vector<std::int8_t> ToBytes(const std::vector<double>& wave, double peak = 127.0) {
  double top = 1e-9;
  for (double v : wave) top = std::max(top, std::abs(v));
  std::vector<std::int8_t> out(wave.size());
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double v = std::clamp(std::round(wave[i] / top * peak), -128.0, 127.0);
    out[i] = static_cast<std::int8_t>(v);
  }
  return out;
}

// Fades the last samples of a one-shot so that it ends silent, without a click.
void FadeTail(std::vector<double>& wave, std::size_t count) {
  count = std::min(count, wave.size());
  for (std::size_t i = 0; i < count; ++i) {
    wave[wave.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(count);
  }
}

Sample Build(const char* name, const std::vector<double>& wave, std::uint8_t volume) {
  Sample s;
  s.name = name;
  s.data = ToBytes(wave);
  s.volume = volume;
  return s;
}

}  // namespace

Sample MakeKick() {
  std::vector<double> w(5200);
  double phase = 0.0;
  Noise noise(0x1234567u);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    const double freq = 44.0 + 130.0 * std::exp(-t * 32.0);
    phase += kTwoPi * freq / kDrumRate;
    const double click = t < 0.003 ? noise.Next() * (1.0 - t / 0.003) * 0.5 : 0.0;
    w[i] = std::tanh(1.6 * std::sin(phase) * std::exp(-t * 8.0)) + click;
  }
  w[0] = 0.0;
  FadeTail(w, 400);
  return Build("kick", w, 64);
}

Sample MakeSnare() {
  std::vector<double> w(4200);
  Noise noise(0x2468ACEu);
  double body = 0.0;
  double low = 0.0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    body += kTwoPi * (175.0 + 60.0 * std::exp(-t * 40.0)) / kDrumRate;
    low = 0.55 * noise.Next() + 0.45 * low;  // takes the harshest top off the noise
    w[i] = 0.7 * std::sin(body) * std::exp(-t * 28.0) + 0.9 * low * std::exp(-t * 13.0);
  }
  w[0] = 0.0;
  FadeTail(w, 600);
  return Build("snare", w, 64);
}

namespace {

// High-passed noise with an exponential decay: the hi-hats and the cymbal.
std::vector<double> Metal(std::size_t length, double decay, std::uint32_t seed) {
  std::vector<double> w(length);
  Noise noise(seed);
  double previous = 0.0;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    const double n = noise.Next();
    w[i] = (n - previous) * std::exp(-t * decay);
    previous = n;
  }
  w[0] = 0.0;
  FadeTail(w, length / 6);
  return w;
}

}  // namespace

Sample MakeClosedHat() {
  return Build("closed hat", Metal(1100, 55.0, 0x3579BDFu), 64);
}

Sample MakeOpenHat() {
  return Build("open hat", Metal(6000, 9.0, 0x13579BDu), 64);
}

Sample MakeCrash() {
  std::vector<double> w = Metal(26000, 2.6, 0x0F1E2D3u);
  double phase = 0.0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    phase += kTwoPi * (44.0 + 130.0 * std::exp(-t * 32.0)) / kDrumRate;
    w[i] = 0.55 * w[i] + 0.9 * std::tanh(1.6 * std::sin(phase) * std::exp(-t * 8.0));
  }
  return Build("crash", w, 64);
}

Sample MakeBass() {
  // Sawtooth-like partials, the higher ones dying sooner, as a plucked string does.
  const double cycle = 2.0 * kCycle;
  std::vector<double> w(13000);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / 8287.0;  // seconds when played at C-2
    double v = 0.0;
    for (int h = 1; h <= 24; ++h) {
      const double amp = (h % 2 ? 1.0 : 0.55) / h;
      v += amp * std::exp(-t * (1.2 + 1.1 * h)) * std::sin(kTwoPi * h * i / cycle);
    }
    w[i] = v * (1.0 - std::exp(-static_cast<double>(i) / 12.0));
  }
  FadeTail(w, 1500);
  return Build("plucked bass", w, 64);
}

Sample MakePad(bool minor) {
  // One loop holds whole cycles of every partial: a major triad 4:5:6 repeats every 4 root
  // cycles, a minor one 10:12:15 every 10. Each tone has a twin one cycle per loop higher,
  // which beats slowly against it like a chorus.
  const int rootCycles = minor ? 120 : 96;
  const int loop = static_cast<int>(std::lround(rootCycles * kCycle));
  const double third = minor ? 1.2 : 1.25;
  const double ratios[] = {1.0, third, 1.5};
  std::vector<double> body(loop, 0.0);
  auto add = [&](double cycles, double amp) {
    for (int i = 0; i < loop; ++i) body[i] += amp * std::sin(kTwoPi * cycles * i / loop);
  };
  for (double r : ratios) {
    const int c = static_cast<int>(std::lround(rootCycles * r));
    for (int h = 1; h <= 5; ++h) {
      const double amp = 1.0 / std::pow(h, 1.6);
      add(h * c, amp);
      add(h * (c + 1), 0.6 * amp);
    }
  }
  add(rootCycles / 2, 0.8);  // the root an octave down gives the pad weight
  // A short swell, then the loop; the loop may start anywhere since the body is periodic.
  constexpr int kAttack = 1400;
  std::vector<double> w(kAttack + loop);
  for (int i = 0; i < kAttack + loop; ++i) {
    const double rise = i < kAttack ? 0.5 - 0.5 * std::cos(std::numbers::pi * i / kAttack) : 1.0;
    w[i] = rise * body[i % loop];
  }
  Sample s = Build(minor ? "pad minor" : "pad major", w, 64);
  s.loopStart = static_cast<std::uint32_t>(kAttack);
  s.loopLength = static_cast<std::uint32_t>(loop);
  return s;
}

Sample MakePluck() {
  // Two-operator FM with a fading index: bright at the strike, a soft sine at the end.
  const double cycle = kCycle / 2.0;
  std::vector<double> w(7000);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / 16574.0;  // seconds when played at C-2
    const double phase = kTwoPi * static_cast<double>(i) / cycle;
    const double index = 2.2 * std::exp(-t * 9.0);
    w[i] = std::sin(phase + index * std::sin(2.0 * phase)) * std::exp(-t * 4.5);
    if (i < 40) w[i] *= static_cast<double>(i) / 40.0;
  }
  FadeTail(w, 1200);
  return Build("pluck", w, 64);
}

Sample MakeLead() {
  // Odd partials strong, even ones softer, rolled off towards the top: a mellow reed.
  const double cycle = kCycle / 2.0;
  std::vector<double> w(380);
  for (std::size_t i = 0; i < w.size(); ++i) {
    double v = 0.0;
    for (int h = 1; h <= 14; ++h) {
      const double amp = (h % 2 ? 1.0 : 0.45) / h / (1.0 + (h / 7.0) * (h / 7.0));
      v += amp * std::sin(kTwoPi * h * static_cast<double>(i) / cycle);
    }
    w[i] = v;
  }
  Sample s = Build("lead", w, 64);
  s.loopStart = 0;
  s.loopLength = static_cast<std::uint32_t>(w.size());
  return s;
}

}  // namespace song
