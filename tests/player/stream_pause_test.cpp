// The player's stream on a paused machine: the machine clock and the record's tickCounter stand
// still, and the song goes on where it was once the machine resumes, on either clock, and with
// a sound device (SDL's dummy driver, which takes samples as a card would).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "pc/owner.h"
#include "pc/shared.h"
#include "pc/testing.h"
#include "pc/time.h"
#include "player/audio_output.h"
#include "player/player_core.h"
#include "player/stream_driver.h"
#include "stream_fixture.h"

namespace player {
namespace {

class StreamPause : public StreamFixture, public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { start(GetParam()); }
  void TearDown() override { stop(); }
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

class StreamPauseOnDevice : public StreamFixture, public ::testing::Test {
 protected:
  void SetUp() override { start(false); }
  void TearDown() override { stop(); }
};

// Paused, no tick is published and the position stands however much the device would take;
// resumed, the song goes on from the tick after the last one heard, not from where the device
// would have got to.
TEST_F(StreamPauseOnDevice, NoTickIsHeardWhilePausedAndTheSongGoesOnWhereItStood) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string why;
  auto audio = AudioOutput::open(kRate, 2, why);
  ASSERT_NE(audio, nullptr) << why;
  std::vector<std::int64_t> starts;  // of each tick published, in stream frames
  core_->on_publish = [&starts](std::int64_t start) { starts.push_back(start); };
  core_->command(3);
  driver_ = std::make_unique<StreamDriver>(*core_, std::move(audio), kRate);
  driver_->start();
  wait_for_ticks(3);
  pc::pause_machine();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a pass under way ends
  const std::uint32_t counted = ticks();
  const std::uint8_t seq = pc::shared_load8(&record_->seq);
  const std::uint8_t pos = pc::shared_load8(&record_->pos);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // 20 ticks' worth of sound
  EXPECT_EQ(ticks(), counted);
  EXPECT_EQ(pc::shared_load8(&record_->seq), seq);
  EXPECT_EQ(pc::shared_load8(&record_->pos), pos);
  pc::resume_machine();
  wait_for_ticks(counted + 3);
  driver_->stop();
  // One tick after another, across the pause as before it.
  ASSERT_GT(starts.size(), std::size_t{counted} + 1);
  for (std::size_t i = 1; i < starts.size(); ++i) {
    EXPECT_EQ(starts[i] - starts[i - 1], kRate / 50) << "tick " << i << " of " << starts.size();
  }
}

}  // namespace
}  // namespace player
