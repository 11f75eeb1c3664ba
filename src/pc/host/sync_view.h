// What the host shows of the song and the machine: the sync overlay's snapshot, taken from the
// player's record, and the window's title.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "overlay/sync_overlay.h"
#include "sync/dvt_info.h"

namespace pc {

// The record's part of the snapshot (seq, pos, tickCounter, the semaphores) with the song's
// speed and tempo as heard last; the machine's part is left for the caller.
overlay::SyncSnapshot sync_snapshot(const TDVTInfo& record, int speed, int tempo);

// "bramblix — orbika.exe — 11:32": the running program and the song's order and row; either
// left out when unknown.
std::string window_title(const std::string& program, std::optional<int> order,
                         std::optional<int> row);

// Whole-frame copies to video memory per second of machine time, over the last half second or
// more: fed the machine's running count of copies.
class CopyRate {
 public:
  double update(std::uint32_t copies, std::int64_t machine_ns);

 private:
  std::uint32_t copies_ = 0;
  std::int64_t since_ns_ = -1;
  double rate_ = 0;
};

}  // namespace pc
