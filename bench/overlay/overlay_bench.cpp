// What the sync overlay costs a presented frame at the default window's scale, and what an F12
// pair costs (the scale-up alone and both files written).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "overlay/sync_overlay.h"
#include "screenshot/screenshot.h"

namespace {

void BM_DrawOverlayAtScale2(benchmark::State& state) {
  overlay::SyncSnapshot s;
  s.program = "orbika.exe";
  // Sets 86 of the 256 semaphores, 0, 3, 6 and so on up to 255, so the panel has both set and
  // clear ones.
  for (int n = 0; n < 256; n += 3) s.song.semaphores[n] = 1;
  for (int i = 0; i < 768; ++i) s.dac[i] = static_cast<std::uint8_t>(i % 64);
  const int w = overlay::kPanelWidth * 2, h = overlay::kPanelHeight * 2;
  std::vector<overlay::Argb> pixels(static_cast<std::size_t>(w) * h);
  for (auto _ : state) {
    // The tick counter moves on before each draw, so no two successive draws get the same
    // snapshot.
    s.song.tick_counter++;
    overlay::draw_sync_overlay(s, {pixels.data(), w, h, w});
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_DrawOverlayAtScale2);

// A 320 x 200 picture of 8 x 10 pixel blocks whose index grows by one per block rightwards and
// downwards: 0 at the top left, 39 + 19 = 58 at the bottom right.
std::array<std::uint8_t, 64000> test_picture() {
  std::array<std::uint8_t, 64000> pixels;
  for (int i = 0; i < 64000; ++i) pixels[i] = static_cast<std::uint8_t>((i % 320) / 8 + i / 3200);
  return pixels;
}

void BM_ScaleTo1600x1200(benchmark::State& state) {
  const auto pixels = test_picture();
  std::array<std::uint8_t, 768> dac{};
  for (auto _ : state) {
    // Factors 5 across and 6 down turn 320 x 200 into 1600 x 1200.
    auto rgb = screenshot::scale_picture(pixels.data(), dac, 5, 6);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_ScaleTo1600x1200)->Unit(benchmark::kMillisecond);

void BM_WriteScreenshotPair(benchmark::State& state) {
  const auto pixels = test_picture();
  std::array<std::uint8_t, 768> dac{};
  for (int i = 0; i < 768; ++i) dac[i] = static_cast<std::uint8_t>(i % 64);
  const auto dir = std::filesystem::temp_directory_path() /
                   ("bramblix-bench-shots-" + std::to_string(::getpid()));
  std::string why;
  for (auto _ : state) {
    if (!screenshot::write_screenshot_pair(dir, pixels.data(), dac, why)) {
      state.SkipWithError(why.c_str());
      // Leaves only the loop, not the function, so the directory is still removed after a failed
      // write.
      break;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteScreenshotPair)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
