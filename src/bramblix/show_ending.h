// A proper ending: once the show's program has ended, the music fades out while the window keeps
// the last screen; the host asks now and then whether the fade is over. A window keeps it as
// long when there is no sound to fade.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "player/stream_driver.h"

namespace bramblix {

class ShowEnding {
 public:
  ShowEnding(player::StreamDriver& driver, double seconds) : driver_(driver), seconds_(seconds) {}
  ~ShowEnding() {
    if (fader_.joinable()) fader_.join();
  }
  ShowEnding(const ShowEnding&) = delete;
  ShowEnding& operator=(const ShowEnding&) = delete;

  // Starts the fade (once); it is heard to its end on a thread of its own. A window shown keeps
  // the last screen for the fade's length even when there is no sound.
  void begin(bool window_shown) {
    if (begun_) return;
    begun_ = true;
    hold_ = std::chrono::duration<double>(window_shown ? seconds_ : 0.0);
    began_at_ = std::chrono::steady_clock::now();
    fader_ = std::thread([this] {
      driver_.fade_out(seconds_);
      over_.store(true);
    });
  }
  bool begun() const { return begun_; }
  bool over() const {
    return over_.load() && std::chrono::steady_clock::now() - began_at_ >= hold_;
  }

 private:
  player::StreamDriver& driver_;
  double seconds_;
  std::chrono::duration<double> hold_{0.0};
  std::chrono::steady_clock::time_point began_at_;
  bool begun_ = false;
  std::atomic<bool> over_{false};
  std::thread fader_;
};

}  // namespace bramblix
