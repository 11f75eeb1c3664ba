// Songs the module library cannot play safely are refused by the check in a sandboxed child;
// the songs it lets through play without harm. The damaged songs are mutations of the default
// song that once crashed the library (from the start, or after a jump).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "crash_line.h"
#include "mixer_watchdog.h"
#include "song_preflight.h"
#include "test_mod.h"

namespace bramblix {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 22050;
const fs::path kDamaged = fs::path(BRAMBLIX_SOURCE_DIR) / "tests/bramblix/damaged-songs";

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> damaged_songs() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kDamaged)) {
    if (entry.path().extension() == ".mod") names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// How a rehearsal in a child of this test ends: its wait status.
int rehearse_in_child(const std::vector<std::uint8_t>& bytes) {
  const pid_t child = fork();
  if (child == 0) {
    std::string why;
    _exit(rehearse_song(bytes, kRate, true, why) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(SongPreflight, TheDefaultSongAndASmallOnePlay) {
  for (const auto& bytes : {read_bytes(fs::path(BRAMBLIX_SHOW_DIR) / "ASTRELLC.MOD"),
                            player_test::TestMod(2, {0, 1, 0}).bytes()}) {
    ASSERT_FALSE(bytes.empty());
    for (bool stereo : {true, false}) {
      const SongPreflight check = preflight_song(bytes, kRate, stereo);
      EXPECT_TRUE(check.playable) << check.why;
    }
  }
}

TEST(SongPreflight, WhatIsNotAProTrackerModuleIsRefusedWithItsReason) {
  const std::vector<std::uint8_t> text(2000, 'x');
  const SongPreflight check = preflight_song(text, kRate, true);
  EXPECT_FALSE(check.playable);
  EXPECT_NE(check.why.find("not a ProTracker module"), std::string::npos) << check.why;
}

class DamagedSong : public ::testing::TestWithParam<std::string> {};

// Every damaged song is refused, or passes the check and then plays through, jumps included,
// without a crash.
TEST_P(DamagedSong, IsRefusedOrPlaysSafely) {
  const auto bytes = read_bytes(kDamaged / GetParam());
  const SongPreflight check = preflight_song(bytes, kRate, true);
  if (!check.playable) {
    EXPECT_FALSE(check.why.empty());
    EXPECT_EQ(check.why.find('\n'), std::string::npos) << check.why;
    return;
  }
  const int status = rehearse_in_child(bytes);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "passed the check, then crashed with signal " << WTERMSIG(status);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedSong, ::testing::ValuesIn(damaged_songs()),
                         [](const auto& info) {
                           std::string name = info.param.substr(0, info.param.size() - 4);
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// A crash that still happens while the show plays is one line and status 70, not a signal.
TEST(CrashLine, ACrashWhilePlayingEndsWithOneLineNamingTheSong) {
  EXPECT_EXIT(
      {
        end_show_on_crash("SONG.MOD");
        raise(SIGSEGV);
      },
      ::testing::ExitedWithCode(kCrashStatus), "^bramblix: .*SONG.MOD.*\n$");
}

// A library stuck in a loop holds the mixer's lock: after that many probes in a row the show
// ends the same way. A lock that comes free in between resets the count.
TEST(MixerWatchdog, AMixerLockHeldThroughEveryProbeEndsTheShowWithOneLine) {
  EXPECT_EXIT(
      {
        std::mutex mixer;
        mixer.lock();
        const MixerWatchdog watchdog(
            mixer, [] { return std::uint64_t{7}; }, "SONG.MOD", std::chrono::milliseconds(5), 10);
        std::this_thread::sleep_for(std::chrono::seconds(30));
        std::exit(0);
      },
      ::testing::ExitedWithCode(kCrashStatus), "^bramblix: .*stopped responding.*SONG.MOD.*\n$");
}

// A mixer slower than the clock holds the lock all the time, but publishes ticks: here one
// between any two probes, through three times as many probes as would end a hung one.
TEST(MixerWatchdog, ALockedMixerThatStillPublishesTicksKeepsTheShowGoing) {
  EXPECT_EXIT(
      {
        std::mutex mixer;
        std::atomic<std::uint64_t> probes{0};
        const std::lock_guard lock(mixer);
        {
          const MixerWatchdog watchdog(
              mixer, [&] { return ++probes; }, "SONG.MOD", std::chrono::milliseconds(1), 10);
          while (probes.load() < 30) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace bramblix
