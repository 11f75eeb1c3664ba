// The stream on the virtual clock goes on at each moment once the programs wait: what a program
// does at a start's moment comes before the start's first tick on every run.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "pc/owner.h"
#include "pc/shared.h"
#include "pc/time.h"
#include "stream_fixture.h"

namespace player {
namespace {

class StreamStart : public StreamFixture, public ::testing::Test {
 protected:
  void SetUp() override { start(true); }
  void TearDown() override { stop(); }
};

// The show's programs clear the tick counter right after a start and then count 25 ticks: the
// start's first tick must be counted however long the program takes to get to its clearing.
TEST_F(StreamStart, AProgramClearingTheTickCounterAfterAStartCountsTheFirstTick) {
  // This thread is the program: seated before the stream, so time stands while it works.
  pc::take_clock_seat(pc::reserve_clock_seat());
  driver_ = std::make_unique<StreamDriver>(*core_, nullptr, kRate);
  driver_->start();
  const std::int64_t at = pc::machine_ns();
  {
    // As the resident routine does for command 3.
    std::lock_guard lock(core_->mutex());
    driver_->catch_up();
    core_->command(3);
    pc::announce_change();
  }
  // Time enough for a stream that does not wait its turn to publish the start's tick.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(ticks(), 0u);
  pc::shared_store32(&record_->tickCounter, 0);
  pc::sleep_until_machine_ns(at + kTickNs - 1);  // the start's tick is heard, the next one not yet
  EXPECT_EQ(ticks(), 1u);
  pc::leave_clock_seat();
  driver_->stop();
}

// A command given at once after the start (as the torus programs' second call) brings the stream
// up to that moment: the start's first tick is heard then, however late the stream's thread got
// going.
TEST_F(StreamStart, ACommandRightAfterTheStartHearsItsFirstTick) {
  pc::take_clock_seat(pc::reserve_clock_seat());
  driver_ = std::make_unique<StreamDriver>(*core_, nullptr, kRate);
  driver_->start();
  for (const std::uint16_t command : {3, 0}) {
    std::lock_guard lock(core_->mutex());
    driver_->catch_up();
    core_->command(command);
    pc::announce_change();
  }
  EXPECT_EQ(ticks(), 1u);
  pc::leave_clock_seat();
  driver_->stop();
}

}  // namespace
}  // namespace player
