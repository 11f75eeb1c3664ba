/*
 * Finds in one pass the earliest deadline and whether a driving seat has one.
 */
#include "machine/time_jump.h"

#include <algorithm>

namespace pc::detail {

std::int64_t next_virtual_time(std::int64_t now, std::span<const SeatView> seats) {
  std::int64_t earliest = kNoDeadline;
  bool driven = false;
  for (const SeatView& seat : seats) {
    if (seat.state == Seat::Running) return now;
    if (seat.state != Seat::Waiting || seat.until == kNoDeadline) continue;
    earliest = std::min(earliest, seat.until);
    driven = driven || seat.drives;
  }
  // An overdue deadline must not turn time back: now 50 with earliest 40 stays 50.
  return driven ? std::max(now, earliest) : now;
}

}  // namespace pc::detail
