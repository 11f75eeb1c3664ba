// The song fuzz target's long-lived checker gives, song after song, the verdicts of the player's
// one child per song: the damaged songs (most of which crash the library, ending the checker, so
// that the next song needs a new one), the default song, a small song and a file that is no
// module.
#include "song_check_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_mod.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 8000;  // the fuzz target's rate

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SongCheckWorker, GivesTheOneSongChecksVerdictsSongAfterSong) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> songs;
  const fs::path damaged = fs::path(BRAMBLIX_SOURCE_DIR) / "tests/bramblix/damaged-songs";
  for (const auto& entry : fs::directory_iterator(damaged)) {
    if (entry.path().extension() == ".mod") {
      songs.emplace_back(entry.path().filename(), read_bytes(entry.path()));
    }
  }
  std::sort(songs.begin(), songs.end());
  songs.emplace_back("ASTRELLC.MOD", read_bytes(fs::path(BRAMBLIX_SHOW_DIR) / "ASTRELLC.MOD"));
  songs.emplace_back("small song", player_test::TestMod(2, {0, 1, 0}).bytes());
  songs.emplace_back("text", std::vector<std::uint8_t>(2000, 'x'));

  fuzz::SongCheckWorker worker(kRate, true);
  for (const auto& [name, bytes] : songs) {
    const bramblix::SongPreflight alone = bramblix::preflight_song(bytes, kRate, true);
    const bramblix::SongPreflight in_worker = worker.check(bytes);
    EXPECT_EQ(in_worker.playable, alone.playable) << name;
    EXPECT_EQ(in_worker.why, alone.why) << name;
  }
}

}  // namespace
