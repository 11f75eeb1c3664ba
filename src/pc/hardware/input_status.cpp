// The 3DAh poll: each read moves the state machine of input_status.h by one step.
#include "hardware/input_status.h"

#include <algorithm>

#include "hardware/display_timing.h"
#include "pc/display.h"
#include "pc/ports.h"

namespace pc::detail {

namespace {

unsigned satisfied_by(std::uint8_t v) {
  return ((v & kStatusDisplayDisabled) ? kWhenBlanking : kWhenDisplayActive) |
         ((v & kStatusVerticalRetrace) ? kWhenRetrace : kWhenNoRetrace);
}

// Conversions between wall and machine time held inside 0 .. 2^60, whatever the speed.
std::int64_t saturated(double v) {
  if (!(v > 0)) return 0;
  return v >= 0x1p60 ? std::int64_t{1} << 60 : static_cast<std::int64_t>(v);
}

std::int64_t scaled(std::int64_t ns, double speed) {
  return saturated(static_cast<double>(ns) * speed);
}

// Reached: the read may be the first of the next wait, which may want that very state: it
// answers at once with the state now, as the port would. "Now" for the program is the last
// value's moment plus the time it has spent since: a late wake-up in the last read does not
// count.
std::int64_t answer_at_once(const InputStatusPoll& poll, std::int64_t wall, std::int64_t now,
                            std::int64_t from, double speed) {
  return std::clamp(poll.last_sample + scaled(wall - poll.last_return_wall, speed), from, now);
}

// Waiting or Answered: sleeps until the first moment one of the possible conditions holds.
// Returns the machine time to read at, or -1 for "now"; `reached` says whether it is that moment.
std::int64_t wait_for_change(const InputStatusPoll& poll, PollClock& clock, std::int64_t now,
                             std::int64_t from, double speed, bool& reached) {
  const std::int64_t target = earliest_status(from, poll.possible);
  const std::int64_t wall_wait = saturated(static_cast<double>(target - now) / speed);
  std::int64_t sample_at = -1;
  if (target <= now) {
    sample_at = target;
  } else if (wall_wait > 0) {
    // Right after a loop may have ended, the guess of what the next one waits for is the
    // weakest: that sleep stays within a millisecond of machine time, whatever the speed.
    const std::int64_t longest =
        poll.state == PollState::Answered
            ? std::min(kMaxPollSleepNs, saturated(static_cast<double>(kMaxPollSleepNs) / speed))
            : kMaxPollSleepNs;
    clock.sleep_wall_ns(std::min(wall_wait, longest));
    // The state a tight loop waits for is never missed, however late the host wakes us: the
    // read sees the moment it began (the retrace lasts only 64 us).
    sample_at = std::min(clock.machine_ns(), target);
  }
  reached = sample_at == target;
  return sample_at;
}

}  // namespace

std::uint8_t read_input_status(InputStatusPoll& poll, PollClock& clock) {
  const std::int64_t wall = clock.wall_ns();
  std::int64_t sample_at = -1;
  PollState next = PollState::Waiting;
  if (poll.state != PollState::Idle && wall - poll.last_return_wall < kPollGapNs) {
    const unsigned seen = satisfied_by(poll.last_value);
    const std::int64_t now = clock.machine_ns();
    const double speed = clock.speed();
    // Looking on from the last value read, not from now, a state that came and went between two
    // reads (the host ran something else meanwhile) is still seen, as on the hardware, where the
    // loop would have read the port during it.
    const std::int64_t from = std::max(poll.last_sample, now - scaled(kMaxPollLagNs, speed));
    poll.possible &= ~seen;
    if (poll.possible == 0) poll.possible = 0xF & ~seen;
    if (poll.state == PollState::Reached) {
      sample_at = answer_at_once(poll, wall, now, from, speed);
      next = PollState::Answered;
    } else {
      bool reached = false;
      sample_at = wait_for_change(poll, clock, now, from, speed, reached);
      next = reached ? PollState::Reached : PollState::Waiting;
    }
  } else {
    poll.possible = 0xF;
  }
  if (sample_at < 0) sample_at = clock.machine_ns();
  const std::uint8_t v = status_bits_at(sample_at);
  poll.state = next;
  poll.last_sample = sample_at;
  poll.last_value = v;
  poll.last_return_wall = clock.wall_ns();
  return v;
}

}  // namespace pc::detail
