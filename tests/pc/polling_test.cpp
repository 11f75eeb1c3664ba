// Polling the input status port against the machine clock. These tests run on their own
// (RUN_SERIAL): they compare the beam with the host's clock, which a busy test machine skews.
#include <gtest/gtest.h>

#include <chrono>

#include "pc/pc.h"
#include "pc/testing.h"

namespace {

class Ports : public ::testing::Test {
 protected:
  void SetUp() override { pc::test::start_machine(); }
  void TearDown() override { pc::test::stop_machine(); }
};

// The waits a program makes on 3DAh end where the hardware's would: in the retrace, and at the
// first active line after it.
TEST_F(Ports, PollingWaitsEndOnTheRightLine) {
  // A slow machine clock (a frame lasts 0.29 s), so the host's scheduling on a busy test machine
  // cannot move the beam by more than a line or two while a read returns.
  pc::test::start_machine({.headless = true, .speed = 0.05});
  for (int round = 0; round < 3; ++round) {
    while (pc::inp(pc::kInputStatusPort) & pc::kStatusDisplayDisabled) {
    }
    while (!(pc::inp(pc::kInputStatusPort) & pc::kStatusVerticalRetrace)) {
    }
    const int retrace_line = pc::beam_at(pc::machine_ns()).line;
    EXPECT_GE(retrace_line, pc::kRetraceFirstLine);
    EXPECT_LE(retrace_line, pc::kRetraceFirstLine + 2 + 63) << "within two milliseconds";
    while (pc::inp(pc::kInputStatusPort) & pc::kStatusDisplayDisabled) {
    }
    const int active_line = pc::beam_at(pc::machine_ns()).line;
    EXPECT_LT(active_line, 64);
  }
}

// A retrace wait whose loop loses the CPU between two reads, for longer than the retrace lasts,
// still ends in the retrace that came meanwhile, not a frame later.
TEST(PortPolling, ARetraceBetweenTwoReadsIsNotMissed) {
  pc::test::start_machine({.headless = true, .speed = 2});
  auto busy_wall_us = [](int us) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    while (std::chrono::steady_clock::now() < until) {
    }
  };
  int on_time = 0;
  for (int round = 0; round < 5; ++round) {
    // Start waiting 0.3 ms before a retrace; each gap of 40 us wall is 80 us of machine time, more
    // than the retrace lasts.
    const std::int64_t retrace = pc::next_retrace_start(pc::machine_ns() + pc::kFrameNs / 2);
    pc::sleep_until_machine_ns(retrace - 3'000'000);
    while (pc::machine_ns() < retrace - 300'000) {
    }
    const std::int64_t first = pc::next_retrace_start(pc::machine_ns());
    while (!(pc::inp(pc::kInputStatusPort) & pc::kStatusVerticalRetrace)) busy_wall_us(40);
    if (pc::machine_ns() - first < pc::kFrameNs / 2) ++on_time;
  }
  EXPECT_GE(on_time, 4) << "a slow host may spoil one round, not more";
  pc::test::stop_machine();
}

// Waits right after one another, as a fade step makes them (display on, retrace, display on),
// take one frame a round at any speed; a second retrace wait at once ends in the same retrace.
TEST(PortPolling, BackToBackWaitsTakeOneFrameARound) {
  auto wait_while = [](std::uint8_t bit, bool set) {
    while (((pc::inp(pc::kInputStatusPort) & bit) != 0) == set) {
    }
  };
  for (double speed : {1.0, 4.0}) {
    pc::test::start_machine({.headless = true, .speed = speed});
    auto frame = [] { return pc::beam_at(pc::machine_ns()).frame; };
    wait_while(pc::kStatusDisplayDisabled, true);
    const std::int64_t first = frame();
    int in_same_retrace = 0;
    for (int round = 0; round < 10; ++round) {
      wait_while(pc::kStatusDisplayDisabled, true);
      wait_while(pc::kStatusVerticalRetrace, false);
      if (speed == 1.0) {  // (faster, the retrace is gone before the test's next read)
        const std::int64_t in_retrace = frame();
        wait_while(pc::kStatusVerticalRetrace, false);
        in_same_retrace += frame() == in_retrace;
      }
      wait_while(pc::kStatusDisplayDisabled, true);
    }
    // A slow host may spoil a round or two (the retrace lasts 64 us of machine time).
    EXPECT_LE(frame() - first, 12) << "speed " << speed;
    if (speed == 1.0) {
      EXPECT_GE(in_same_retrace, 8);
    }
    pc::test::stop_machine();
  }
}

}  // namespace
