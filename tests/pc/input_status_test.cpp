// The 3DAh poll's state machine against a fake clock: what a polling loop reads, and when, for
// loops that wait for each bit, at several speeds, with gaps between the reads and late
// wake-ups. Deterministic: no test here looks at the host's clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hardware/input_status.h"
#include "pc/display.h"
#include "pc/ports.h"

namespace {

using pc::detail::InputStatusPoll;
using pc::detail::PollState;

// Machine time runs `speed` times as fast as wall time, from `machine_start` at wall time 0. A
// sleep wakes `late_ns` (wall) after it should.
class FakeClock final : public pc::detail::PollClock {
 public:
  FakeClock(double speed, std::int64_t machine_start, std::int64_t late_ns)
      : speed_(speed), machine_start_(machine_start), late_ns_(late_ns) {}
  std::int64_t wall_ns() override { return wall_; }
  std::int64_t machine_ns() override {
    return machine_start_ + static_cast<std::int64_t>(static_cast<double>(wall_) * speed_);
  }
  double speed() override { return speed_; }
  void sleep_wall_ns(std::int64_t ns) override { wall_ += ns + late_ns_; }
  void advance_wall(std::int64_t ns) { wall_ += ns; }

 private:
  std::int64_t wall_ = 0;
  double speed_;
  std::int64_t machine_start_;
  std::int64_t late_ns_;
};

struct Loop {
  std::uint8_t bit;
  bool until_set;  // the loop ends once the bit is set (else once it is clear)
};
constexpr Loop kUntilRetrace{pc::kStatusVerticalRetrace, true};
constexpr Loop kUntilNoRetrace{pc::kStatusVerticalRetrace, false};
constexpr Loop kUntilDisplayActive{pc::kStatusDisplayDisabled, false};
constexpr Loop kUntilBlanking{pc::kStatusDisplayDisabled, true};

// Runs one polling loop; the wall time the program spends between two reads is `gap_ns`.
// Returns the number of reads it took.
int run_loop(InputStatusPoll& poll, FakeClock& clock, Loop loop, std::int64_t gap_ns) {
  for (int reads = 1; reads < 100'000; ++reads) {
    const std::uint8_t v = pc::detail::read_input_status(poll, clock);
    if (((v & loop.bit) != 0) == loop.until_set) return reads;
    clock.advance_wall(gap_ns);
  }
  return -1;
}

// Machine time a little before the second frame's retrace.
constexpr std::int64_t kRetrace = 412 * pc::kFrameNs / 449 + pc::kFrameNs;

struct Case {
  std::string name;
  double speed;
  std::int64_t start;  // machine time of the first read
  Loop loop;
  std::int64_t gap_ns;     // wall time between reads
  std::int64_t late_ns;    // wall time each sleep oversleeps
  int line_from, line_to;  // the beam's line at the value that ends the loop
  int frame;               // and its frame
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class PollTable : public ::testing::TestWithParam<Case> {};

// A loop ends on the first moment its value comes, as on the hardware: in the retrace that
// follows, not a frame later, however the host delays the reads or the wake-ups.
TEST_P(PollTable, EndsOnTheFirstMomentTheValueHolds) {
  const Case& c = GetParam();
  FakeClock clock(c.speed, c.start, c.late_ns);
  InputStatusPoll poll;
  const int reads = run_loop(poll, clock, c.loop, c.gap_ns);
  ASSERT_GT(reads, 0);
  EXPECT_LT(reads, 200) << "a wait sleeps; it does not spin";
  const pc::BeamPosition at = pc::beam_at(poll.last_sample);
  EXPECT_GE(at.line, c.line_from);
  EXPECT_LE(at.line, c.line_to);
  EXPECT_EQ(at.frame, c.frame);
  EXPECT_EQ(poll.state, PollState::Reached);
}

constexpr std::int64_t kBeforeRetrace = kRetrace - 3'000'000;
constexpr std::int64_t kInVerticalBlank = pc::kFrameNs + 405 * pc::kFrameNs / 449;
constexpr std::int64_t kInRetrace = pc::kFrameNs + 412 * pc::kFrameNs / 449 + 10'000;

INSTANTIATE_TEST_SUITE_P(
    Loops, PollTable,
    ::testing::Values(
        Case{"RetraceTightLoop", 1.0, kBeforeRetrace, kUntilRetrace, 0, 0, 412, 412, 1},
        // Each gap of 40 us wall is 80 us of machine time, longer than the retrace lasts.
        Case{"RetraceWithGapsLongerThanIt", 2.0, kRetrace - 300'000, kUntilRetrace, 40'000, 0, 412,
             413, 1},
        Case{"RetraceWokenLate", 1.0, kBeforeRetrace, kUntilRetrace, 0, 3'000'000, 412, 412, 1},
        Case{"RetraceAtSpeed20", 20.0, kBeforeRetrace, kUntilRetrace, 2'000, 0, 412, 413, 1},
        Case{"RetraceFromAnActiveLine", 1.0, pc::kFrameNs + 1'000'000, kUntilRetrace, 0, 0, 412,
             412, 1},
        Case{"DisplayActiveAfterTheBlank", 1.0, kInVerticalBlank, kUntilDisplayActive, 0, 0, 0, 0,
             2},
        // Late by less than a loop's view may trail the clock (kMaxPollLagNs).
        Case{"DisplayActiveWokenLate", 4.0, kInVerticalBlank, kUntilDisplayActive, 0, 300'000, 0, 0,
             2},
        Case{"EndOfTheRetrace", 1.0, kInRetrace, kUntilNoRetrace, 0, 0, 414, 414, 1},
        Case{"HorizontalBlanking", 1.0, pc::kFrameNs + 1'000'000, kUntilBlanking, 0, 0, 31, 31, 1}),
    [](const auto& info) { return info.param.name; });

// The states a fade step's loops go through: a first read (Idle), a wait (Waiting), the value
// come (Reached), the next loop's first read answered at once (Answered).
TEST(PollStates, AFadeStepGoesThroughEachState) {
  FakeClock clock(1.0, kBeforeRetrace, 0);
  InputStatusPoll poll;
  EXPECT_EQ(poll.state, PollState::Idle);
  pc::detail::read_input_status(poll, clock);
  EXPECT_EQ(poll.state, PollState::Waiting);
  run_loop(poll, clock, kUntilRetrace, 0);
  EXPECT_EQ(poll.state, PollState::Reached);
  const std::int64_t retrace_seen = poll.last_sample;
  // A second retrace wait at once: it ends in the same retrace, on its first read.
  EXPECT_EQ(run_loop(poll, clock, kUntilRetrace, 0), 1);
  EXPECT_EQ(poll.state, PollState::Answered);
  EXPECT_EQ(pc::beam_at(poll.last_sample).frame, pc::beam_at(retrace_seen).frame);
  // Then the display: the first active line of the next frame.
  run_loop(poll, clock, kUntilDisplayActive, 0);
  EXPECT_EQ(poll.state, PollState::Reached);
  EXPECT_EQ(pc::beam_at(poll.last_sample).line, 0);
  EXPECT_EQ(pc::beam_at(poll.last_sample).frame, 2);
}

// A read long after the last one starts afresh: it reads the beam where it is now.
TEST(PollStates, AReadAfterAPauseReadsTheBeamNow) {
  FakeClock clock(1.0, kBeforeRetrace, 0);
  InputStatusPoll poll;
  run_loop(poll, clock, kUntilRetrace, 0);
  clock.advance_wall(pc::detail::kPollGapNs + 5'000'000);
  pc::detail::read_input_status(poll, clock);
  EXPECT_EQ(poll.last_sample, clock.machine_ns());
  EXPECT_EQ(poll.state, PollState::Waiting);
}

}  // namespace
