// The player's stream on a paused machine: the machine clock and the record's tickCounter stand
// still, and the song goes on where it was once the machine resumes, on either clock.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "pc/owner.h"
#include "pc/shared.h"
#include "pc/testing.h"
#include "pc/time.h"
#include "player/player_core.h"
#include "player/stream_driver.h"
#include "test_mod.h"

namespace player {
namespace {

constexpr int kRate = 22050;
constexpr std::int64_t kTickNs = 20'000'000;  // one tick at the default 125 BPM

class StreamPause : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    pc::test::start_machine({.headless = true, .virtual_clock = GetParam()});
    bytes_ = player_test::TestMod(1, {0}).bytes();
    std::string why;
    song_ = Song::load(bytes_, kRate, true, why);
    ASSERT_TRUE(song_) << why;
    record_ = reinterpret_cast<TDVTInfo*>(storage_ + 3);
    core_ = std::make_unique<PlayerCore>(*song_, record_);
  }
  void TearDown() override {
    driver_.reset();
    pc::test::stop_machine();
  }
  std::uint32_t ticks() const { return pc::shared_load32(&record_->tickCounter); }
  void wait_for_ticks(std::uint32_t n) {
    for (int i = 0; i < 2000 && ticks() < n; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(ticks(), n);
  }

  alignas(16) std::uint8_t storage_[sizeof(TDVTInfo) + 16]{};
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<Song> song_;
  TDVTInfo* record_ = nullptr;
  std::unique_ptr<PlayerCore> core_;
  std::unique_ptr<StreamDriver> driver_;
};

TEST_P(StreamPause, TheClockAndTheTickCounterStandStillWhilePaused) {
  core_->command(3);
  driver_ = std::make_unique<StreamDriver>(*core_, nullptr, kRate);
  driver_->start();
  wait_for_ticks(3);
  pc::pause_machine();
  const std::int64_t clock = pc::machine_ns();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // paused a while
  EXPECT_EQ(pc::machine_ns(), clock);
  // Every tick published so far, during the pause too, was due by the time the clock stopped:
  // a pass under way may still publish what was due, nothing after it.
  const std::uint32_t counted = ticks();
  EXPECT_LE(static_cast<std::int64_t>(counted - 1) * kTickNs, clock);
  pc::resume_machine();
  wait_for_ticks(counted + 2);
  driver_->stop();
}

INSTANTIATE_TEST_SUITE_P(Clocks, StreamPause, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Virtual" : "Real"; });

}  // namespace
}  // namespace player
