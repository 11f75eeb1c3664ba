/*
 * Covers the DAC ports, polling of the input status port, and the timing functions that turn
 * machine time into beam position and status bits. The DAC tests write through outp and read the
 * palette back as a flat array of three bytes an entry. The polling test starts and stops its own
 * machine for each speed, while the timing tests pass in times they compute and start no machine.
 */
#include <gtest/gtest.h>

#include "hardware/display_timing.h"
#include "machine_test.h"
#include "pc/pc.h"

namespace {

using Ports = test_machine::MachineTest;

TEST_F(Ports, DacTakesRedGreenBlueAndAdvancesAfterBlue) {
  // Entry 10 begins at byte 30; six writes fill entries 10 and 11, which leaves the index at 12.
  pc::outp(pc::kDacWriteIndexPort, 10);
  const std::uint8_t values[] = {1, 2, 3, 4, 5, 200};
  for (std::uint8_t v : values) pc::outp(pc::kDacDataPort, v);
  const auto d = pc::dac();
  EXPECT_EQ(d[30], 1);
  EXPECT_EQ(d[31], 2);
  EXPECT_EQ(d[32], 3);
  EXPECT_EQ(d[33], 4);
  EXPECT_EQ(d[34], 5);
  EXPECT_EQ(d[35], 200) << "stored as written";
  EXPECT_EQ(pc::inp(pc::kDacWriteIndexPort), 12);
}

TEST_F(Ports, DacIndexWrapsAfterEntry255) {
  pc::outp(pc::kDacWriteIndexPort, 255);
  // The first three writes fill bytes 765 to 767, the last three wrap round to bytes 0 to 2.
  for (int i = 0; i < 6; ++i) pc::outp(pc::kDacDataPort, 33);
  const auto d = pc::dac();
  EXPECT_EQ(d[765], 33);
  EXPECT_EQ(d[0], 33);
  EXPECT_EQ(d[2], 33);
}

// Waits right after one another, as a fade step makes them (display on, retrace, display on),
// take one frame a round at any speed; a second retrace wait at once ends in the same retrace.
// On the virtual clock, exactly: machine time moves only while the loop waits.
TEST(PortPolling, BackToBackWaitsTakeOneFrameARound) {
  // Spins as long as the bit's state equals `set`: true waits for the bit to clear, false for it
  // to be set.
  auto wait_while = [](std::uint8_t bit, bool set) {
    while (((pc::inp(pc::kInputStatusPort) & bit) != 0) == set) {
    }
  };
  auto frame = [] { return pc::beam_at(pc::machine_ns()).frame; };
  for (double speed : {1.0, 4.0}) {
    pc::test::start_machine({.headless = true, .speed = speed, .virtual_clock = true});
    // Starts the count from active display, the state in which each round also ends.
    wait_while(pc::kStatusDisplayDisabled, true);
    const std::int64_t first = frame();
    for (int round = 0; round < 10; ++round) {
      wait_while(pc::kStatusDisplayDisabled, true);
      wait_while(pc::kStatusVerticalRetrace, false);
      const std::int64_t in_retrace = frame();
      wait_while(pc::kStatusVerticalRetrace, false);
      EXPECT_EQ(frame(), in_retrace) << "speed " << speed << " round " << round;
      // Leaves the retrace for the next frame's active lines, which is the one frame a round adds.
      wait_while(pc::kStatusDisplayDisabled, true);
    }
    EXPECT_EQ(frame() - first, 10) << "speed " << speed;
    pc::test::stop_machine();
  }
}

TEST(DisplayTiming, StatusBitsAcrossOneFrame) {
  const double line_ns = static_cast<double>(pc::kFrameNs) / pc::kLinesPerFrame;
  // Aims at the middle of a dot, in frame 3, so that rounding to whole nanoseconds does not slip
  // into the neighbouring dot.
  auto at = [&](int line, int dot) {
    return pc::status_bits_at(3 * pc::kFrameNs +
                              static_cast<std::int64_t>((line + (dot + 0.5) / 800.0) * line_ns));
  };
  struct Case {
    int line, dot;
    std::uint8_t bits;
  };
  const Case cases[] = {{0, 0, 0},     {0, 639, 0},   {0, 640, 1},  {0, 799, 1},   {199, 10, 0},
                        {399, 100, 0}, {399, 700, 1}, {400, 0, 1},  {411, 799, 1}, {412, 0, 9},
                        {413, 799, 9}, {414, 0, 1},   {448, 100, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(at(c.line, c.dot), c.bits) << "line " << c.line << " dot " << c.dot;
  }
  EXPECT_EQ(pc::beam_at(3 * pc::kFrameNs + 1).frame, 3);
  EXPECT_EQ(pc::next_frame_start(3 * pc::kFrameNs + 5), 4 * pc::kFrameNs);
  const std::int64_t retrace = pc::next_retrace_start(3 * pc::kFrameNs);
  EXPECT_EQ(pc::beam_at(retrace).line, pc::kRetraceFirstLine);
  EXPECT_EQ(pc::beam_at(retrace - 2).line, pc::kRetraceFirstLine - 1);
}

TEST(DisplayTiming, EarliestStatusFindsEachCondition) {
  using namespace pc::detail;
  const std::int64_t frame = 5 * pc::kFrameNs;
  const std::int64_t mid_line = frame + 100 * pc::kFrameNs / pc::kLinesPerFrame + 1000;
  EXPECT_EQ(earliest_status(mid_line, kWhenDisplayActive), mid_line);
  EXPECT_EQ(pc::beam_at(earliest_status(mid_line, kWhenRetrace)).line, pc::kRetraceFirstLine);
  const std::int64_t in_retrace = earliest_status(mid_line, kWhenRetrace);
  const std::int64_t after = earliest_status(in_retrace, kWhenNoRetrace);
  EXPECT_EQ(pc::beam_at(after).line, pc::kRetraceFirstLine + pc::kRetraceLines);
  const std::int64_t active = earliest_status(in_retrace, kWhenDisplayActive);
  EXPECT_EQ(pc::beam_at(active).line, 0);
  EXPECT_EQ(pc::beam_at(active).frame, 6);
  EXPECT_NE(pc::status_bits_at(earliest_status(mid_line, kWhenBlanking)) & 1, 0);
}

}  // namespace
