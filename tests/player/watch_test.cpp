// Watching the show, in the player: starting the song at a later order, the stereo separation at
// the show's setting, the fade at the end. (The lines the application writes about it:
// tests/bramblix/watch_lines_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "pc/shared.h"
#include "player/fade_out.h"
#include "player/player_core.h"
#include "player/stream_driver.h"
#include "song_core_fixture.h"
#include "test_mod.h"
#include "watch_options.h"

namespace player {
namespace {

using bramblix::kDefaultSeparation;
using bramblix::kEndFadeSeconds;
using player_test::TestMod;

constexpr int kRate = player_test::kCoreRate;

class WatchTest : public player_test::SongCoreTest {
 protected:
  void load(const TestMod& mod) { SongCoreTest::load(mod, 100); }
  // The next `frames` stereo frames of the song, through `fade` when given.
  std::vector<std::int16_t> mix(std::int64_t frames, FadeOut* fade = nullptr) {
    std::vector<std::int16_t> all, scratch;
    const std::int64_t until = core_->mixed_end() + frames;
    while (core_->mixed_end() < until) {
      mix_ahead(*core_, std::min(core_->mixed_end() + 512, until), scratch, fade);
      all.insert(all.end(), scratch.begin(), scratch.end());
    }
    all.resize(static_cast<std::size_t>(frames) * 2);
    return all;
  }
};

TEST_F(WatchTest, TheSongStartsAtTheStartOrderShownInTheRecordBeforeTheShow) {
  TestMod mod(3, {0, 1, 2, 1});
  mod.set_speed(3);
  load(mod);
  record_->seq = 0;
  ASSERT_TRUE(core_->set_start_order(2));
  EXPECT_EQ(record_->seq, 2);  // a hold for order 2 or below ends at once
  EXPECT_EQ(record_->pos, 0);
  core_->command(3);  // the show's start: from the start order, not the song's start
  step_on_clock(*core_, kRate, 0);
  EXPECT_EQ(record_->seq, 2);
  EXPECT_EQ(record_->pos, 0);
  step_on_clock(*core_, kRate, 30 * 20'000'000LL);
  EXPECT_EQ(record_->pos, 10) << "the song's speed holds from the start order on";
  step_on_clock(*core_, kRate, 3 * 64 * 20'000'000LL);  // one order later
  EXPECT_EQ(record_->seq, 3);
  EXPECT_EQ(core_->heard_speed(), 3);  // the song's speed and tempo, for the overlay
  EXPECT_EQ(core_->heard_tempo(), 125);
  core_->command(3);  // a restart goes back to the start order
  step_on_clock(*core_, kRate, 3 * 64 * 20'000'000LL + 20'000'000);
  EXPECT_EQ(record_->seq, 2);
}

TEST_F(WatchTest, OrdersOutsideTheSongAreRefused) {
  load(TestMod(2, {0, 1, 0}));
  EXPECT_TRUE(song_->has_order(0));
  EXPECT_TRUE(song_->has_order(2));
  EXPECT_FALSE(song_->has_order(3));
  EXPECT_FALSE(song_->has_order(-1));
  EXPECT_FALSE(core_->set_start_order(3));
}

TEST_F(WatchTest, SeparationBringsTheHardPannedChannelsTogether) {
  // Channel 0 of a module is panned hard left; only it plays here.
  const auto sides = [this](int separation) {
    load(TestMod(1, {0}));
    song_->set_separation(separation);
    core_->command(3);
    const std::vector<std::int16_t> out = mix(kRate / 2);
    double left = 0, right = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
      left += std::abs(out[i]);
      right += std::abs(out[i + 1]);
    }
    return std::pair{left, right};
  };
  const auto [hard_left, hard_right] = sides(100);
  EXPECT_LT(hard_right, hard_left * 0.01);
  const auto [mono_left, mono_right] = sides(0);
  EXPECT_NEAR(mono_left, mono_right, mono_left * 0.01);
  const auto [left, right] = sides(kDefaultSeparation);
  EXPECT_GT(right, left * 0.1);
  EXPECT_LT(right, left * 0.5);
}

TEST_F(WatchTest, TheEndFadesToSilenceOverTwoSeconds) {
  load(TestMod(1, {0}));
  core_->command(3);
  const auto level = [](const std::vector<std::int16_t>& s, std::size_t from, std::size_t n) {
    double sum = 0;
    for (std::size_t i = from; i < from + n; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(n));
  };
  const std::vector<std::int16_t> before = mix(kRate);
  const double playing = level(before, before.size() / 2, before.size() / 2);
  ASSERT_GT(playing, 100);

  FadeOut fade(kRate, 2, kEndFadeSeconds);
  const std::vector<std::int16_t> faded = mix(3 * kRate, &fade);  // the fade and a second after
  EXPECT_TRUE(fade.finished());
  // Tenths of a second: from the song's level down to nothing, never rising on the way.
  const std::size_t tenth = kRate / 10 * 2;
  double previous = playing * 1.05;
  for (int t = 0; t < 20; ++t) {
    const double l = level(faded, t * tenth, tenth);
    EXPECT_LE(l, previous) << "tenth " << t;
    previous = l;
    if (t == 0) {
      EXPECT_GT(l, playing * 0.8);
    }
    if (t == 10) {
      EXPECT_LT(l, playing * 0.3);  // half way: a quarter of the level, or less
    }
  }
  EXPECT_LT(previous, playing * 0.01);
  EXPECT_EQ(level(faded, 20 * tenth, 10 * tenth), 0.0);  // after the fade: silence
}

}  // namespace
}  // namespace player
