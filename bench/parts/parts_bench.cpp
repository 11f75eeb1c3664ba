// The cost of one frame of each of our parts: the effect drawing a whole 320 x 200 screen, with
// song time running at one frame a frame, a new order every 538 frames and a beat every 134.
// The block copy to video memory and the retrace wait are not part of it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

#include "parts/astrell_stars.h"
#include "parts/caldur_credits.h"
#include "parts/nimbro_tunnel.h"
#include "parts/quellan_plasma.h"

namespace {

parts::SongMoment MomentAt(int frame) {
  parts::SongMoment m;
  m.player = true;
  m.clock = frame;
  m.section = frame / 538;
  m.section_frame = frame % 538;
  m.row = m.section_frame * 64 / 538;
  m.beat_frame = m.section_frame % 134;
  m.rows_left = 200;
  return m;
}

template <class Effect>
void BM_Frame(benchmark::State& state) {
  Effect effect;
  std::array<std::uint8_t, parts::kScreenBytes> screen{};
  std::array<std::uint8_t, parts::kScreenBytes> found{};
  // caldur's starting screen: the picture fade's frame.
  for (int x = parts::kFrameLeft; x <= parts::kFrameRight; ++x) {
    found[parts::kFrameTop * 320 + x] = found[parts::kFrameBottom * 320 + x] = 192;
  }
  effect.Begin(found.data());
  int frame = 0;
  for (auto _ : state) {
    effect.Draw(MomentAt(frame++), screen.data());
    effect.TakePaletteChange();
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Frame<parts::AstrellStars>)->Name("astrell_frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<parts::NimbroTunnel>)->Name("nimbro_frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<parts::QuellanPlasma>)->Name("quellan_frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<parts::CaldurCredits>)->Name("caldur_frame")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
