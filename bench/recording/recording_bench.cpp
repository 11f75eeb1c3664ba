// What a recording costs a display frame, by format and by kind of frame: a still picture (the
// same frame again), a palette fade (every frame new in colour only), a spinning cube over a
// picture, and the show-like mix of the three (3 s still, 1 s fade, 6 s moving). The counter
// "x_realtime" is how many times faster than the display shows them the frames are recorded.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_frames.h"
#include "recording/recorder.h"

namespace {

using record_demo::DemoFrame;
using record_demo::Scene;

constexpr int kFrames = 701;  // 10 s of the display

enum class Mix { kStill, kFade, kMoving, kShow };

const std::vector<DemoFrame>& frames_of(Mix mix) {
  static std::vector<DemoFrame> cache[4];
  auto& frames = cache[static_cast<int>(mix)];
  if (!frames.empty()) return frames;
  frames.resize(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    Scene scene = record_demo::scene_of(i);
    int index = i;
    if (mix == Mix::kStill) scene = Scene::kStill;
    if (mix == Mix::kFade) {
      scene = Scene::kFade;
      index = 210 + i % 70;
    }
    if (mix == Mix::kMoving) scene = Scene::kMoving;
    record_demo::draw_frame(scene, index, frames[static_cast<std::size_t>(i)]);
  }
  return frames;
}

void BM_Record(benchmark::State& state, const char* extension, Mix mix) {
  const auto& frames = frames_of(mix);
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("recording_bench_" + std::to_string(getpid()) + extension))
                               .string();
  // 10 s of a chord at 22050 Hz stereo, given a frame's worth at a time.
  std::vector<std::int16_t> sound(2 * 22050 * 11);
  for (std::size_t i = 0; i < sound.size(); ++i) {
    const double t = static_cast<double>(i / 2) / 22050;
    sound[i] = static_cast<std::int16_t>(
        4000 * (std::sin(2765 * t) + std::sin(i % 2 ? 4150 * t : 3290 * t)));
  }
  for (auto _ : state) {
    std::string why;
    auto recorder = recording::Recorder::open(path, {}, why);
    if (recorder == nullptr) {
      state.SkipWithError(why.c_str());
      return;
    }
    std::int64_t samples = 0;
    for (int i = 0; i < kFrames; ++i) {
      const auto& f = frames[static_cast<std::size_t>(i)];
      recorder->add_frame(f.pixels.data(), f.dac.data());
      const std::int64_t until = std::int64_t{i + 1} * recording::kDisplayFrameRate.den * 22050 /
                                 recording::kDisplayFrameRate.num;
      recorder->add_audio(sound.data() + 2 * samples, static_cast<std::size_t>(until - samples));
      samples = until;
    }
    if (!recorder->finish()) {
      state.SkipWithError(recorder->error().c_str());
      return;
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.counters["ms_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kFrames) / 1000,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["x_realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kFrames) / recording::kDisplayFrameRate.hz(),
      benchmark::Counter::kIsRate);
}

#define RECORD_BENCH(name, extension)                                                  \
  BENCHMARK_CAPTURE(BM_Record, name##_still, extension, Mix::kStill)->UseRealTime();   \
  BENCHMARK_CAPTURE(BM_Record, name##_fade, extension, Mix::kFade)->UseRealTime();     \
  BENCHMARK_CAPTURE(BM_Record, name##_moving, extension, Mix::kMoving)->UseRealTime(); \
  BENCHMARK_CAPTURE(BM_Record, name##_show, extension, Mix::kShow)->UseRealTime()

RECORD_BENCH(mkv, ".mkv");
RECORD_BENCH(mp4, ".mp4");
RECORD_BENCH(webm, ".webm");

}  // namespace

BENCHMARK_MAIN();
