// Polling the input status port against the real machine clock. These tests run on their own
// (RUN_SERIAL): they compare the beam with the host's clock, which a busy test machine skews.
// (input_status_test.cpp covers the same loops deterministically, against a fake clock.)
#include <gtest/gtest.h>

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
