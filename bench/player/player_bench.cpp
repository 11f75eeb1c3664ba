// The player's costs and its timing against the audio device:
//  - RenderTick: mixing one tracker tick; RenderTickUnmixed: the same tick with mixing off;
//  - PlayOnDevice: ten seconds of playing on the audio device (SDL's dummy driver when there is
//    no sound card), reporting how late each tick is published after the estimate says it is
//    heard, how far ahead the queue runs, and the CPU share of the whole process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "pc/shared.h"
#include "player/audio_output.h"
#include "player/player_core.h"
#include "player/stream_driver.h"
#include "test_mod.h"

namespace {

constexpr int kRate = 22050;

std::vector<std::uint8_t> bench_song() {
  player_test::TestMod mod(4, {0, 1, 2, 3});
  mod.set_speed(6);
  for (int p = 0; p < 4; ++p) {
    for (int r = 0; r < 64; r += 2) mod.cell(p, r, 1) = {1, 320, 0, 0};
    for (int r = 0; r < 64; r += 4) mod.cell(p, r, 2) = {1, 214, 0, 0};
  }
  return mod.bytes();
}

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void RenderTick(benchmark::State& state) {
  const auto bytes = bench_song();
  std::string why;
  auto song = player::Song::load(bytes, kRate, true, why);
  for (auto _ : state) benchmark::DoNotOptimize(song->render_tick().samples.data());
}
BENCHMARK(RenderTick);

// The same with mixing off, as when no one listens.
void RenderTickUnmixed(benchmark::State& state) {
  const auto bytes = bench_song();
  std::string why;
  auto song = player::Song::load(bytes, kRate, true, why);
  song->set_mixing(false);
  for (auto _ : state) benchmark::DoNotOptimize(song->render_tick().samples.data());
}
BENCHMARK(RenderTickUnmixed);

void PlayOnDevice(benchmark::State& state) {
  const auto bytes = bench_song();
  std::string why;
  auto song = player::Song::load(bytes, kRate, true, why);
  auto audio = player::AudioOutput::open(kRate, 2, why);
  if (!audio) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card: a device that plays in real time
    audio = player::AudioOutput::open(kRate, 2, why);
  }
  if (!audio) {
    state.SkipWithError(why.c_str());
    return;
  }
  state.SetLabel(audio->driver_name());
  player::AudioOutput* device = audio.get();

  alignas(16) std::uint8_t storage[sizeof(TDVTInfo) + 16]{};
  auto* record = reinterpret_cast<TDVTInfo*>(storage + 3);
  record->soundVolume = 80;
  player::PlayerCore core(*song, record);
  double gap_sum = 0, gap_max = 0, ahead_max = 0;
  long published = 0;
  core.on_publish = [&](std::int64_t start) {
    const auto now = player::AudioOutput::Clock::now();
    const double gap_ms = static_cast<double>(device->heard(now) - start) * 1000.0 / kRate;
    const double ahead_ms =
        static_cast<double>(device->queued_end() - device->taken()) * 1000.0 / kRate;
    gap_sum += gap_ms;
    gap_max = std::max(gap_max, gap_ms);
    ahead_max = std::max(ahead_max, ahead_ms);
    ++published;
  };
  core.command(3);
  player::StreamDriver driver(core, std::move(audio), kRate);

  for (auto _ : state) {
    const double cpu0 = cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    driver.start();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    driver.stop();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["cpu_percent"] = 100.0 * (cpu_seconds() - cpu0) / wall;
  }
  state.counters["ticks"] = static_cast<double>(published);
  state.counters["gap_mean_ms"] = published ? gap_sum / static_cast<double>(published) : 0;
  state.counters["gap_max_ms"] = gap_max;
  state.counters["queued_ahead_max_ms"] = ahead_max;
  state.counters["device_buffer_ms"] = device->device_frames() * 1000.0 / kRate;
}
BENCHMARK(PlayOnDevice)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
