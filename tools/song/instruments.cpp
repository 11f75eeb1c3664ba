#include "instruments.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "synth.h"

namespace song {

using synth::Build;
using synth::FadeTail;
using synth::kTwoPi;

namespace {

// One loop of `cycles` cycles of a tone with the given partial strengths (the fundamental
// first), with a twin `twin_cycles` cycles a loop that beats slowly against it like a chorus.
// `cycle` is the length of one cycle in samples; the loop holds whole cycles of both.
std::vector<double> ChorusLoop(double cycle, int cycles, int twin_cycles, double twin,
                               const std::vector<double>& partials) {
  const int loop = static_cast<int>(std::lround(cycles * cycle));
  std::vector<double> w(loop, 0.0);
  for (int i = 0; i < loop; ++i) {
    const double x = static_cast<double>(i) / loop;
    for (std::size_t h = 1; h <= partials.size(); ++h) {
      const double amp = partials[h - 1];
      w[i] += amp * (std::sin(kTwoPi * static_cast<double>(h) * cycles * x) +
                     twin * std::sin(kTwoPi * static_cast<double>(h) * twin_cycles * x));
    }
  }
  return w;
}

// `body` with a soft swell of `attack` samples before its loop: the swell plays once, then the
// body loops (it is periodic, so it may start anywhere).
Sample SwellThenLoop(const char* name, const std::vector<double>& body, int attack) {
  std::vector<double> w(attack + body.size());
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double rise =
        static_cast<int>(i) < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * i / attack) : 1.0;
    w[i] = rise * body[i % body.size()];
  }
  return synth::BuildLoop(name, w, static_cast<std::size_t>(attack));
}

}  // namespace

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
  synth::SoftClip(w, 1.8);  // the pluck's first peak would take the 8 bits the note needs
  FadeTail(w, 1500);
  return Build("plucked bass", w);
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
    for (int h = 1; h <= 8; ++h) {
      const double amp = 1.0 / std::pow(h, 1.25);
      add(h * c, amp);
      add(h * (c + 1), 0.6 * amp);
    }
  }
  add(rootCycles / 2, 0.8);  // the root an octave down gives the pad weight
  // Rounding its peaks off warms the pad and lets it sit louder under the same peak level.
  synth::SoftClip(body, 2.0);
  return SwellThenLoop(minor ? "pad minor" : "pad major", body, 1400);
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
  return Build("pluck", w);
}

Sample MakeLead() {
  // Nearly a sine, a soft second and third partial and little above: a flute more than a reed,
  // with a slow chorus (192 cycles against 193 a loop).
  const std::vector<double> body =
      ChorusLoop(kCycle / 2.0, 192, 193, 0.35, {1.0, 0.32, 0.2, 0.07, 0.05, 0.02});
  return SwellThenLoop("lead", body, 120);
}

Sample MakeStrings() {
  // A bowed ensemble: a sawtooth rolled off above its fourth partial, three voices a little
  // apart, swelling in over a tenth of a second or so.
  std::vector<double> partials;
  for (int h = 1; h <= 10; ++h) partials.push_back(1.0 / h / (1.0 + std::pow(h / 4.0, 3.0)));
  std::vector<double> body = ChorusLoop(kCycle / 2.0, 192, 193, 0.7, partials);
  const std::vector<double> third = ChorusLoop(kCycle / 2.0, 192, 191, 0.0, partials);
  for (std::size_t i = 0; i < body.size(); ++i) body[i] += 0.7 * third[i];
  return SwellThenLoop("strings", body, 2400);
}

Sample MakeBell() {
  // Two-operator FM struck bright and settling into a held glassy tone; 12 cycles take 190
  // samples, so the held part loops over whole cycles.
  const double cycle = kCycle / 4.0;
  constexpr int kStrike = 190 * 48;
  constexpr int kHeld = 190 * 4;
  std::vector<double> w(kStrike + kHeld);
  for (int i = 0; i < kStrike + kHeld; ++i) {
    const double t = std::min(i, kStrike) / 11000.0;  // seconds, about, at the notes it plays
    const double phase = kTwoPi * i / cycle;
    const double index = 0.3 + 1.4 * std::exp(-t * 7.0);
    const double level = 0.45 + 0.55 * std::exp(-t * 4.0);
    w[i] = level * std::sin(phase + index * std::sin(2.0 * phase));
    if (i < 24) w[i] *= i / 24.0;
  }
  return synth::BuildLoop("bell", w, kStrike);
}

}  // namespace song
