// What the host shows of the song and the machine: the window's title, and the rate of copies to
// video memory for the sync overlay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host {

// "bramblix — orbika.exe — astrell calling — 11:32": the running program, the song's title, and
// its order and row; each left out when unknown.
std::string window_title(const std::string& program, const std::string& song_title,
                         std::optional<int> order, std::optional<int> row);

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

}  // namespace host
