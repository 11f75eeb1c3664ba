// The player's logic on the machine clock, with small modules made here: the record follows
// the song tick by tick, jumps land where asked, markers set their semaphores without a sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>

#include "pc/shared.h"
#include "player/player_core.h"
#include "player/stream_driver.h"
#include "song_core_fixture.h"
#include "test_mod.h"

namespace player {
namespace {

using player_test::Cell;
using player_test::TestMod;

constexpr int kRate = player_test::kCoreRate;
constexpr std::int64_t kTickNs = 20'000'000;  // one tick at the default 125 BPM

class PlayerCoreTest : public player_test::SongCoreTest {
 protected:
  void load(const TestMod& mod) { SongCoreTest::load(mod, 80); }
  // The clock stands `ns` after the stream began.
  void at(std::int64_t ns) { step_on_clock(*core_, kRate, ns); }
  void at_tick(int k) { at(k * kTickNs); }

  std::uint32_t ticks() const { return pc::shared_load32(&record_->tickCounter); }
  int seq() const { return record_->seq; }
  int pos() const { return record_->pos; }
};

TEST_F(PlayerCoreTest, RecordFollowsTheHeardTickWithSpeedTicksPerRowAndLoops) {
  TestMod mod(2, {0, 1});
  mod.set_speed(3);
  load(mod);
  core_->command(3);
  for (int k : {0, 1, 2, 3, 10, 191, 192, 200, 383, 384, 390}) {
    at_tick(k);
    EXPECT_EQ(ticks(), static_cast<std::uint32_t>(k + 1)) << "tick " << k;
    EXPECT_EQ(pos(), (k / 3) % 64) << "tick " << k;
    EXPECT_EQ(seq(), (k / 192) % 2) << "tick " << k;  // past the last order the song loops
  }
  at(390 * kTickNs + kTickNs / 2);  // half way through a tick: nothing new is heard
  EXPECT_EQ(ticks(), 391u);
}

TEST_F(PlayerCoreTest, StoppedUntilCommandedThenResumeAndRestart) {
  TestMod mod(2, {0, 1});
  mod.set_speed(3);
  load(mod);
  at_tick(50);
  EXPECT_EQ(ticks(), 0u);
  core_->command(2);  // the start waits' poll starts nothing
  at_tick(60);
  EXPECT_EQ(ticks(), 0u);
  core_->command(0);  // starts from the song's start, now
  at_tick(60);
  EXPECT_EQ(ticks(), 1u);
  at_tick(66);
  EXPECT_EQ(ticks(), 7u);
  EXPECT_EQ(pos(), 2);
  core_->command(0);  // resume while playing: no change
  core_->command(2);
  core_->command(3);  // from the start again
  at_tick(67);
  EXPECT_EQ(ticks(), 8u);
  EXPECT_EQ(pos(), 0);
  EXPECT_EQ(seq(), 0);
}

struct JumpCase {
  const char* name;
  int from_tick;             // the tick heard when the request is made
  int seq, note;             // the request
  int seq_after, pos_after;  // the tick heard next
};

void PrintTo(const JumpCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayerJump : public PlayerCoreTest, public ::testing::WithParamInterface<JumpCase> {};

// Orders 0, 1, 0 of 64 rows at 3 ticks a row: tick 5 is heard at 0/1, tick 250 at 1/19.
TEST_P(PlayerJump, LandsWhereAskedAndIsCleared) {
  const JumpCase& c = GetParam();
  TestMod mod(2, {0, 1, 0});
  mod.set_speed(3);
  load(mod);
  core_->command(3);
  at_tick(c.from_tick);
  record_->jumpPosSeq = static_cast<std::uint8_t>(c.seq);
  record_->jumpPosNote = static_cast<std::uint8_t>(c.note);
  pc::shared_store8(&record_->jumpNewPos, 1);
  at_tick(c.from_tick + 1);
  EXPECT_EQ(record_->jumpNewPos, 0);
  EXPECT_EQ(seq(), c.seq_after);
  EXPECT_EQ(pos(), c.pos_after);
  at_tick(c.from_tick + 4);  // a row later the song goes on from there
  EXPECT_EQ(seq(), c.pos_after == 63 ? (c.seq_after + 1) % 3 : c.seq_after);
  EXPECT_EQ(pos(), (c.pos_after + 1) % 64);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PlayerJump,
    ::testing::Values(JumpCase{"OtherOrder", 5, 1, 10, 1, 10},
                      JumpCase{"SameOrderRowZero", 250, 1, 0, 1, 0},
                      JumpCase{"SameOrderEarlierRow", 250, 1, 5, 1, 5},
                      JumpCase{"SameOrderLaterRow", 250, 1, 40, 1, 40},
                      JumpCase{"FirstOrderRowZero", 250, 0, 0, 0, 0},
                      JumpCase{"PastThePatternsEndLandsOnItsLastRow", 5, 2, 200, 2, 63},
                      // A target past the song's end is dropped: the song goes on.
                      JumpCase{"PastTheSongsEndIsDropped", 5, 9, 0, 0, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlayerCoreTest, MarkerRowSetsItsSemaphoreWhenHeard) {
  TestMod mod(2, {0, 1});
  mod.set_speed(2);
  mod.cell(1, 5, 2) = Cell{0, 0, 0x8, 0x21};
  load(mod);
  core_->command(3);
  const int marker_tick = (64 + 5) * 2;
  at_tick(marker_tick - 1);
  EXPECT_EQ(record_->semaphores[0x21], 0);
  at_tick(marker_tick);
  EXPECT_EQ(record_->semaphores[0x21], 1);
  EXPECT_EQ(std::count(std::begin(record_->semaphores), std::end(record_->semaphores), 0), 255);
}

std::vector<std::int16_t> render(const TestMod& mod, int ticks) {
  const auto bytes = mod.bytes();
  std::string why;
  auto song = Song::load(bytes, kRate, true, why);
  std::vector<std::int16_t> out;
  for (int i = 0; i < ticks; ++i) {
    const auto t = song->render_tick();
    out.insert(out.end(), t.samples.begin(), t.samples.end());
  }
  return out;
}

// A module with no positions would play nothing and tick without end; the player refuses it.
TEST(Song, ASongWithoutPositionsOrNotAModuleIsRefused) {
  const std::vector<std::uint8_t> no_positions = TestMod(1, {}).bytes();
  const std::vector<std::uint8_t> not_a_module(2000, 0x55);
  for (const auto* file : {&no_positions, &not_a_module}) {
    std::string why;
    EXPECT_EQ(Song::load(*file, kRate, true, why), nullptr);
    EXPECT_FALSE(why.empty());
  }
}

// A Scream Tracker 3 module of one empty pattern whose order list is 0, skip marker, 0, end
// marker, as such files keep them.
std::vector<std::uint8_t> s3m_with_marker_orders() {
  std::vector<std::uint8_t> f(96, 0);
  f[28] = 0x1A;
  f[29] = 16;  // the S3M module type
  f[32] = 4;   // orders
  f[36] = 1;   // patterns
  f[40] = 0x20;
  f[41] = 0x13;
  f[42] = 2;  // unsigned samples
  for (int i = 0; i < 4; ++i) f[44 + i] = static_cast<std::uint8_t>("SCRM"[i]);
  f[48] = 64;   // global volume
  f[49] = 6;    // speed
  f[50] = 125;  // tempo
  f[51] = 0xB0;
  for (int c = 0; c < 32; ++c) f[64 + c] = c < 4 ? static_cast<std::uint8_t>(c) : 0xFF;
  f.insert(f.end(), {0, 0xFE, 0, 0xFF});
  const std::size_t pattern_at = 112;  // paragraph 7, after the pattern's own pointer
  f.insert(f.end(), {7, 0});
  f.resize(pattern_at, 0);
  f.insert(f.end(), {66, 0});  // packed length: itself and 64 empty rows
  f.resize(f.size() + 64, 0);
  return f;
}

TEST(Song, AJumpToAMarkerOrderIsDropped) {
  const auto bytes = s3m_with_marker_orders();
  std::string why;
  auto song = Song::load(bytes, kRate, true, why);
  ASSERT_TRUE(song) << why;
  EXPECT_FALSE(song->jump(1, 0));
  EXPECT_FALSE(song->jump(3, 0));
  EXPECT_TRUE(song->jump(2, 5));
  const Song::Tick tick = song->render_tick();
  EXPECT_EQ(tick.order, 2);
  EXPECT_EQ(tick.row, 5);
}

TEST(Song, MarkersNeverChangeTheSound) {
  TestMod plain(1, {0});
  TestMod marked(1, {0});
  for (int row = 0; row < 64; row += 4) {
    marked.cell(0, row, 0).effect = 0x8;  // also on the channel playing the notes
    marked.cell(0, row, 0).param = static_cast<std::uint8_t>(row);
    marked.cell(0, row + 1, 1) = Cell{0, 0, 0x8, 0xFF};
  }
  const auto a = render(plain, 200);
  ASSERT_GT(*std::max_element(a.begin(), a.end()), 0);
  EXPECT_EQ(render(marked, 200), a);
}

TEST_F(PlayerCoreTest, SoundVolumeIsTheLiveMasterVolume) {
  load(TestMod(1, {0}));
  core_->command(3);
  const auto peak_of_next_ticks = [this](std::uint8_t volume) {
    pc::shared_store8(&record_->soundVolume, volume);
    core_->service();
    std::vector<std::int16_t> out;
    core_->mix_until(core_->mixed_end() + 4 * 441, &out);
    out.erase(out.begin(), out.begin() + 2 * 441 * 2);  // past any volume ramp
    int peak = 0;
    for (std::int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  };
  const int full = peak_of_next_ticks(100);
  EXPECT_GT(full, 0);
  EXPECT_EQ(peak_of_next_ticks(0), 0);
  EXPECT_EQ(peak_of_next_ticks(255), full);  // 100 and above: full volume
  EXPECT_LT(peak_of_next_ticks(50), full);
}

}  // namespace
// A song that changes its speed and tempo, breaks patterns, loops rows and jumps back.
TestMod changing_song() {
  TestMod mod(3, {0, 1, 2, 1});
  mod.set_speed(5);
  mod.cell(0, 8, 3) = Cell{0, 0, 0xF, 150};  // tempo 150
  mod.cell(0, 16, 1) = Cell{214, 1, 0, 0};
  mod.cell(0, 20, 3) = Cell{0, 0, 0xF, 2};     // 2 ticks a row
  mod.cell(0, 40, 3) = Cell{0, 0, 0xD, 0x10};  // on to row 10 of the next order
  mod.cell(1, 12, 3) = Cell{0, 0, 0xE, 0x60};  // loop start
  mod.cell(1, 14, 3) = Cell{0, 0, 0xE, 0x62};  // twice more
  mod.cell(1, 30, 3) = Cell{0, 0, 0xF, 97};    // tempo 97: ticks of another length
  mod.cell(2, 5, 3) = Cell{0, 0, 0xF, 9};
  mod.cell(2, 50, 3) = Cell{0, 0, 0xB, 3};  // on to the last order
  return mod;
}

// Without mixing the song steps through the same orders, rows and ticks, each as long as when
// mixed, and is silent; also after a restart and a jump.
TEST(Song, UnmixedTicksMatchTheMixedOnes) {
  const auto bytes = changing_song().bytes();
  std::string why;
  auto mixed = Song::load(bytes, kRate, true, why);
  auto unmixed = Song::load(bytes, kRate, true, why);
  ASSERT_TRUE(mixed && unmixed) << why;
  unmixed->set_mixing(false);
  bool sound = false;
  std::vector<int> orders_seen(4, 0);
  for (int k = 0; k < 4000; ++k) {
    if (k == 1500) {
      mixed->restart();
      unmixed->restart();
    }
    if (k == 2500) {
      ASSERT_TRUE(mixed->jump(2, 40));
      ASSERT_TRUE(unmixed->jump(2, 40));
    }
    const Song::Tick a = mixed->render_tick();
    const Song::Tick b = unmixed->render_tick();
    ASSERT_EQ(std::tie(a.order, a.row, a.frame, a.speed),
              std::tie(b.order, b.row, b.frame, b.speed))
        << "tick " << k;
    ASSERT_EQ(a.samples.size(), b.samples.size()) << "tick " << k;
    ++orders_seen[a.order];
    for (std::int16_t s : a.samples) sound = sound || s != 0;
    for (std::int16_t s : b.samples) ASSERT_EQ(s, 0) << "tick " << k;
  }
  EXPECT_TRUE(sound);
  for (int order = 0; order < 4; ++order) EXPECT_GT(orders_seen[order], 0) << "order " << order;
}

// However far behind the clock the song is, one capped pass renders only that many ticks; the
// passes that follow catch up.
TEST_F(PlayerCoreTest, ACappedPassLeavesTheBacklogToTheNextPasses) {
  load(TestMod(1, {0}));
  core_->command(3);
  EXPECT_FALSE(step_on_clock(*core_, kRate, 99 * kTickNs, 4));
  EXPECT_EQ(ticks(), 4u);
  int passes = 1;
  while (!step_on_clock(*core_, kRate, 99 * kTickNs, 4)) ++passes;
  EXPECT_EQ(passes, 24);  // 25 passes for the 100 ticks due
  EXPECT_EQ(ticks(), 100u);
}

}  // namespace player
