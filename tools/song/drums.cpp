// The drum kit. Each drum is built for the playback rate of C-3 (16574 Hz) but the tom, which is
// pitched like the instruments and played at several notes.
#include <cmath>
#include <numbers>
#include <vector>

#include "instruments.h"
#include "synth.h"

namespace song {

using synth::kTwoPi;
using synth::Noise;
using synth::Smooth;

namespace {

double Seconds(std::size_t i) {
  return static_cast<double>(i) / kDrumRate;
}

// Noise with its low end taken off: the higher `keep`, the more of the low end goes.
std::vector<double> HighNoise(std::size_t length, double keep, std::uint32_t seed) {
  std::vector<double> w(length);
  Noise noise(seed);
  Smooth low(keep);
  for (double& v : w) {
    const double n = noise.Next();
    v = n - low(n);
  }
  return w;
}

}  // namespace

Sample MakeKick() {
  // A sine that falls from 210 Hz to 50 Hz, driven into a soft clip, and a bright click on top
  // that carries the hit through a busy mix.
  std::vector<double> w(6000);
  const std::vector<double> click = HighNoise(w.size(), 0.5, 0x1234567u);
  double phase = 0.0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = Seconds(i);
    phase += kTwoPi * (50.0 + 160.0 * std::exp(-t * 34.0)) / kDrumRate;
    const double body = std::tanh(2.2 * std::sin(phase) * std::exp(-t * 5.0));
    w[i] = body + (t < 0.004 ? 1.1 * click[i] * (1.0 - t / 0.004) : 0.0);
  }
  w[0] = 0.0;
  synth::SoftClip(w, 2.5);
  synth::FadeTail(w, 600);
  return synth::Build("kick", w);
}

Sample MakeSnare() {
  // A short tone for the shell under bright noise for the wires, the first few milliseconds
  // brighter still: the crack.
  std::vector<double> w(5400);
  const std::vector<double> wires = HighNoise(w.size(), 0.1, 0x2468ACEu);
  double body = 0.0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = Seconds(i);
    body += kTwoPi * (180.0 + 90.0 * std::exp(-t * 45.0)) / kDrumRate;
    const double crack = 1.0 + 0.8 * std::exp(-t * 160.0);
    w[i] = 0.6 * std::sin(body) * std::exp(-t * 18.0) + crack * wires[i] * std::exp(-t * 10.0);
  }
  w[0] = 0.0;
  synth::SoftClip(w, 2.5);
  synth::FadeTail(w, 800);
  return synth::Build("snare", w);
}

namespace {

// The hats and the cymbal: hard high-passed noise with a decay, a little of it in a quick
// first burst.
std::vector<double> Metal(std::size_t length, double decay, std::uint32_t seed) {
  std::vector<double> w = HighNoise(length, 0.5, seed);
  for (std::size_t i = 0; i < length; ++i) {
    const double t = Seconds(i);
    w[i] *= std::exp(-t * decay) * (1.0 + 0.6 * std::exp(-t * 90.0));
  }
  w[0] = 0.0;
  synth::SoftClip(w, 1.5);
  synth::FadeTail(w, length / 6);
  return w;
}

}  // namespace

Sample MakeClosedHat() {
  return synth::Build("closed hat", Metal(1800, 36.0, 0x3579BDFu));
}

Sample MakeOpenHat() {
  return synth::Build("open hat", Metal(7000, 7.5, 0x13579BDu));
}

Sample MakeCrash() {
  // Noise with a shimmer of a few clanging partials, ringing for two and a half seconds. The
  // stick's strike comes first: a push the same way as the kick's first swing, so that a
  // crash on the downbeat adds to the kick's peak instead of cancelling it at random.
  std::vector<double> w = HighNoise(42000, 0.55, 0x0F1E2D3u);
  const double partials[] = {3117.0, 4261.0, 5333.0, 6871.0};
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = Seconds(i);
    double clang = 0.0;
    for (double f : partials) clang += std::sin(kTwoPi * f * t + f);
    w[i] = (w[i] + 0.12 * clang) * (std::exp(-t * 1.4) + 0.5 * std::exp(-t * 18.0));
    if (i < 40) w[i] += 3.0 * std::sin(std::numbers::pi * static_cast<double>(i) / 40.0);
  }
  w[0] = 0.0;
  synth::SoftClip(w, 3.0);
  synth::FadeTail(w, 6000);
  return synth::Build("crash", w);
}

Sample MakeTom() {
  // A skin: a sine that settles half an octave down onto its note, with a thud of noise.
  std::vector<double> w(7200);
  Noise noise(0x5A5A5A5u);
  Smooth soft(0.6);
  double phase = 0.0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / 8287.0;  // seconds when played at C-2
    phase += kTwoPi / kCycle * (1.0 + 0.45 * std::exp(-t * 18.0));
    const double thud = soft(noise.Next()) * std::exp(-t * 40.0);
    w[i] = std::tanh(1.5 * std::sin(phase)) * std::exp(-t * 6.0) + 1.2 * thud;
  }
  w[0] = 0.0;
  synth::SoftClip(w, 1.5);
  synth::FadeTail(w, 1200);
  return synth::Build("tom", w);
}

}  // namespace song
