// The machine's bell as a descriptor: programs ring a futex word while the host sleeps
// (stillness.h); a thread of the host that sleeps on the word makes an eventfd readable at each
// ring, so that the host can sleep in one poll on it and on its window's display.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace host {

class GoingOnBell {
 public:
  GoingOnBell();
  ~GoingOnBell();
  GoingOnBell(const GoingOnBell&) = delete;
  GoingOnBell& operator=(const GoingOnBell&) = delete;

  // Readable once the bell rang since the last drain; -1 when no eventfd could be had.
  int fd() const { return fd_; }
  void drain();

 private:
  void run(std::uint32_t seen);

  int fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace host
