// Ends the show when the module library hangs while it plays: the mixer renders every tick
// holding the player's lock, so a lock that stays taken through many probes in a row, with no
// tick published in between, is a library stuck in a loop (a mixer that is merely slow, at a
// high speed, still publishes ticks). One line naming the song, then status 70, as for a
// crash; probes count rather than time, so a stopped and resumed player is not taken for hung.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace bramblix {

class MixerWatchdog {
 public:
  // Probes `mixer_lock` and `ticks` (the count of published ticks) every `interval`; `probes`
  // probes in a row that find the lock taken and the count unchanged end the program.
  MixerWatchdog(std::mutex& mixer_lock, std::function<std::uint64_t()> ticks,
                const std::string& song_path,
                std::chrono::milliseconds interval = std::chrono::milliseconds(500),
                int probes = 20);
  ~MixerWatchdog();
  MixerWatchdog(const MixerWatchdog&) = delete;
  MixerWatchdog& operator=(const MixerWatchdog&) = delete;

 private:
  void run();

  std::mutex& mixer_lock_;
  std::function<std::uint64_t()> ticks_;
  std::string line_;
  std::chrono::milliseconds interval_;
  int probes_;
  std::mutex stop_mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace bramblix
