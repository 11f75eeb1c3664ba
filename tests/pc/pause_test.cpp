// Pausing the real machine clock. Runs on its own (RUN_SERIAL): it compares the machine clock
// with the host's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "machine/clock.h"
#include "pc/owner.h"
#include "pc/pc.h"
#include "pc/testing.h"

namespace {

using Clock = std::chrono::steady_clock;

// While paused the machine clock stands still and a delay running across the pause waits with
// it: it ends after its machine time, the pause later in wall time. (Where exactly it ends, in
// machine time, the virtual clock shows: VirtualMachine.ADelayAcrossAPauseEndsAtItsMachineTime.)
TEST(MachinePause, TheClockAndADelayStandStillWhilePaused) {
  pc::test::start_machine({.headless = true, .speed = 1.0});
  std::atomic<std::int64_t> delay_end{-1};
  const std::int64_t start = pc::machine_ns();
  const auto wall_start = Clock::now();
  std::thread t([&] {
    pc::delay(300);  // long enough that a busy host still pauses the clock before its end
    delay_end = pc::machine_ns();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  pc::pause_machine();
  const std::int64_t paused_at = pc::machine_ns();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(pc::machine_ns(), paused_at);
  EXPECT_EQ(delay_end.load(), -1) << "the delay ended during the pause";
  pc::resume_machine();
  t.join();
  const auto wall = Clock::now() - wall_start;
  EXPECT_GE(delay_end.load(), start + 300'000'000);
  EXPECT_GE(wall, std::chrono::milliseconds(450));
  pc::test::stop_machine();
}

}  // namespace
