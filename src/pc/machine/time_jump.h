// The virtual clock's one rule: when every thread of the machine waits, time jumps to the
// earliest moment one of them can go on.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "machine/shared_machine.h"

namespace pc::detail {

inline constexpr std::int64_t kNoDeadline = std::numeric_limits<std::int64_t>::max();

// What the rule looks at of a seat.
struct SeatView {
  Seat state = Seat::Free;
  std::int64_t until = kNoDeadline;
  bool drives = true;
};

// The machine time to move to from `now`: `now` while any seat is Running or no waiting seat
// that drives time has a deadline (a wait for an event that nobody can cause: time stands, as on
// the hardware); otherwise the earliest deadline of all waiting seats, the host's retraces
// included, so that the host sees every retrace time passes through.
std::int64_t next_virtual_time(std::int64_t now, std::span<const SeatView> seats);

}  // namespace pc::detail
