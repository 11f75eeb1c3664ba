// Polling the input status register (3DAh) as a small state machine over what the program's
// loop has read so far, the time now and the machine's speed.
//
// A program that reads the port again right after the last read is waiting for one of its bits
// to change; which bit and which value it wants is learnt from what it has already seen and
// rejected. The read then sleeps until the first moment one of the conditions it may want
// holds, so the wait costs no CPU and still ends when the hardware's would have.
#pragma once

#include <cstdint>

namespace pc::detail {

enum class PollState : std::uint8_t {
  Idle,      // no polling loop seen: the first read, or one long after the last
  Waiting,   // a loop is waiting for a value it has not seen yet
  Reached,   // the last read ended on a value the loop may have waited for, just come true
  Answered,  // the read after such a value answered at once: a new wait may have begun
};

struct InputStatusPoll {
  PollState state = PollState::Idle;
  std::int64_t last_return_wall = 0;  // wall time the last read returned at
  std::int64_t last_sample = 0;       // machine time the last value was read at
  std::uint8_t last_value = 0;
  unsigned possible = 0;  // the conditions (kWhen...) the loop may still be waiting for
};

// The clocks a read looks at, and its one way to wait.
class PollClock {
 public:
  virtual ~PollClock() = default;
  virtual std::int64_t wall_ns() = 0;
  virtual std::int64_t machine_ns() = 0;
  virtual double speed() = 0;
  virtual void sleep_wall_ns(std::int64_t ns) = 0;
};

// One read of port 3DAh.
std::uint8_t read_input_status(InputStatusPoll& poll, PollClock& clock);

// Reads closer together than this (wall time) count as one polling loop.
inline constexpr std::int64_t kPollGapNs = 100'000;
// A single sleep never exceeds this (wall time), whatever the guess.
inline constexpr std::int64_t kMaxPollSleepNs = 1'000'000;
// How far a polling loop's view may trail the clock (wall time): a late wake-up in one read is
// not held against the next, up to this much.
inline constexpr std::int64_t kMaxPollLagNs = 500'000;

}  // namespace pc::detail
