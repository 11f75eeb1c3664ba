// One capture event. WritePng is the host's work for it: an ORBIKA frame and its DAC written as an
// indexed PNG. CaptureEvent is the program's side: the whole-frame copy into video memory with
// --capture on, which hands the screen and the DAC to the host's capture thread; CopyOnly is the
// same copy without the capture.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "capture_server.h"
#include "pc/display.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/testing.h"
#include "png/png_image.h"
#include "torus/orbika.h"
#include "torus/torus_frame.h"

namespace {

namespace fs = std::filesystem;

// A machine with one ORBIKA frame drawn into the frame buffer; captures go to `dir` (none when
// empty).
void StartWithFrame(const std::string& dir) {
  pc::Options options;
  options.headless = true;
  options.unpaced = true;
  options.capture_dir = dir;
  pc::test::start_machine(options);
  pc::set_heap_size(65536);
  Orbika::BuildScene();
  Orbika::InitDisplay();
  Orbika::DrawFrame();
}

void CopyFrame(benchmark::State& state, bool capture) {
  const fs::path dir = fs::temp_directory_path() / ("bench_capture." + std::to_string(getpid()));
  fs::create_directories(dir);
  StartWithFrame(capture ? dir.string() : std::string());
  if (capture) host::start_capture_server(dir.string());
  std::uintmax_t bytes = 0;
  int files = 0;
  for (auto _ : state) {
    TorusFrame::ShowFrame();
    if (capture && ++files == 1000) {  // keep the directory small
      state.PauseTiming();
      for (const auto& f : fs::directory_iterator(dir)) bytes = f.file_size(), fs::remove(f);
      files = 0;
      state.ResumeTiming();
    }
  }
  if (capture) host::stop_capture_server();
  for (const auto& f : fs::directory_iterator(dir)) bytes = f.file_size();
  if (capture) state.counters["png_bytes"] = static_cast<double>(bytes);
  pc::test::stop_machine();
  fs::remove_all(dir);
}

void CaptureEvent(benchmark::State& state) {
  CopyFrame(state, true);
}
BENCHMARK(CaptureEvent)->Unit(benchmark::kMicrosecond);

void CopyOnly(benchmark::State& state) {
  CopyFrame(state, false);
}
BENCHMARK(CopyOnly)->Unit(benchmark::kMicrosecond);

void WritePng(benchmark::State& state) {
  StartWithFrame(std::string());
  TorusFrame::ShowFrame();
  const fs::path file =
      fs::temp_directory_path() / ("bench_capture." + std::to_string(getpid()) + ".png");
  const auto dac = pc::dac();
  std::string why;
  for (auto _ : state) {
    if (!png::write_indexed_png(file.string(), pc::kVideoMemory.host(), dac, why)) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
  state.counters["png_bytes"] = static_cast<double>(fs::file_size(file));
  fs::remove(file);
  pc::test::stop_machine();
}
BENCHMARK(WritePng)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
