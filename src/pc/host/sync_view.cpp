/*
 * Turns the player's shared record, the song position and a running copy count into values for
 * display; only CopyRate keeps state between calls, so one object needs successive readings of the
 * same counter.
 */
#include "sync_view.h"

#include <cstdio>
#include <vector>

#include "machine/machine_object.h"
#include "pc/process_chain.h"
#include "pc/shared.h"

namespace pc {

overlay::SyncSnapshot sync_snapshot(const TDVTInfo& record, int speed, int tempo) {
  overlay::SyncSnapshot s;
  s.seq = shared_load8(&record.seq);
  s.pos = shared_load8(&record.pos);
  s.tick_counter = shared_load32(&record.tickCounter);
  s.speed = speed;
  s.tempo = tempo;
  for (int i = 0; i < 256; ++i) s.semaphores[i] = shared_load8(&record.semaphores[i]);
  return s;
}

std::string window_title(const std::string& program, std::optional<int> order,
                         std::optional<int> row) {
  std::string title = "bramblix";
  if (!program.empty()) title += " \u2014 " + program;
  // A row without an order is dropped; order 11 with no row gives "11:00".
  if (order) {
    char position[16];
    std::snprintf(position, sizeof position, "%d:%02d", *order, row.value_or(0));
    title += std::string(" \u2014 ") + position;
  }
  return title;
}

double CopyRate::update(std::uint32_t copies, std::int64_t machine_ns) {
  constexpr std::int64_t kWindowNs = 500'000'000;
  // The first call, or a clock that went back, only starts a new window and keeps the last rate.
  if (since_ns_ < 0 || machine_ns < since_ns_) {
    copies_ = copies;
    since_ns_ = machine_ns;
    return rate_;
  }
  const std::int64_t elapsed = machine_ns - since_ns_;
  if (elapsed >= kWindowNs) {
    // Unsigned subtraction stays right when the counter wraps once; 35 copies in 500 ms give 70.
    rate_ = static_cast<double>(copies - copies_) * 1e9 / static_cast<double>(elapsed);
    copies_ = copies;
    since_ns_ = machine_ns;
  }
  return rate_;
}

}  // namespace pc
