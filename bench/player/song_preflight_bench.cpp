// The song check before the show: the default song played through muted, jumps included, in
// its sandboxed child (what the show waits for before it starts), and the same rehearsal in
// this process (what the sandbox adds is the difference).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "song_preflight.h"

namespace {

std::vector<std::uint8_t> default_song() {
  std::ifstream in(std::filesystem::path(BRAMBLIX_SHOW_DIR) / "ASTRELLC.MOD", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckDefaultSong(benchmark::State& state) {
  const auto song = default_song();
  for (auto _ : state) {
    const bramblix::SongPreflight check = bramblix::preflight_song(song, 22050, true);
    if (!check.playable) state.SkipWithError(check.why.c_str());
  }
}
BENCHMARK(CheckDefaultSong)->Unit(benchmark::kMillisecond);

void RehearseDefaultSongInProcess(benchmark::State& state) {
  const auto song = default_song();
  std::string why;
  for (auto _ : state) {
    if (!bramblix::rehearse_song(song, 22050, true, why)) state.SkipWithError(why.c_str());
  }
}
BENCHMARK(RehearseDefaultSongInProcess)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
