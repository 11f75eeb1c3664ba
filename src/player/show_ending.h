// A proper ending: once the show's program has ended, the music fades out while the window keeps
// the last screen; the host asks now and then whether the fade is over.
#pragma once

#include <atomic>
#include <thread>

#include "stream_driver.h"

namespace player {

class ShowEnding {
 public:
  ShowEnding(StreamDriver& driver, double seconds) : driver_(driver), seconds_(seconds) {}
  ~ShowEnding() {
    if (fader_.joinable()) fader_.join();
  }
  ShowEnding(const ShowEnding&) = delete;
  ShowEnding& operator=(const ShowEnding&) = delete;

  // Starts the fade (once); it is heard to its end on a thread of its own.
  void begin() {
    if (begun_) return;
    begun_ = true;
    fader_ = std::thread([this] {
      driver_.fade_out(seconds_);
      over_.store(true);
    });
  }
  bool begun() const { return begun_; }
  bool over() const { return over_.load(); }

 private:
  StreamDriver& driver_;
  double seconds_;
  bool begun_ = false;
  std::atomic<bool> over_{false};
  std::thread fader_;
};

}  // namespace player
