/*
 * Runs a thread that samples the tick count and tries the mixer's lock at each interval, counting
 * the probes in a row that show no life. Reaching the limit ends the process from that thread,
 * while the destructor stops and joins it in the normal case.
 */
#include "mixer_watchdog.h"

#include <unistd.h>

#include <utility>

#include "crash_line.h"

namespace bramblix {

// The message is built here, so the hung path allocates nothing. thread_ is the last member, so
// run() starts with all the others ready.
MixerWatchdog::MixerWatchdog(std::mutex& mixer_lock, std::function<std::uint64_t()> ticks,
                             const std::string& song_path, std::chrono::milliseconds interval,
                             int probes)
    : mixer_lock_(mixer_lock),
      ticks_(std::move(ticks)),
      line_("bramblix: the module library stopped responding while playing " + song_path +
            "; the show ends (the song may be damaged)\n"),
      interval_(interval),
      probes_(probes),
      thread_([this] { run(); }) {}

MixerWatchdog::~MixerWatchdog() {
  {
    // Setting the flag under the lock keeps run() from missing the wake-up between testing it and
    // going to sleep.
    std::lock_guard lock(stop_mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  thread_.join();
}

void MixerWatchdog::run() {
  int failed = 0;
  std::uint64_t ticks = ticks_();
  std::unique_lock lock(stop_mutex_);
  while (!stop_.wait_for(lock, interval_, [this] { return stopping_; })) {
    const std::uint64_t now = ticks_();
    const bool moved = now != ticks;
    ticks = now;
    // The lock is tried only when the count stood still, so it is released only in that case.
    // Either sign of life restarts the count; by default 20 failures at 500 ms take about ten
    // seconds.
    if (moved || mixer_lock_.try_lock()) {
      if (!moved) mixer_lock_.unlock();
      failed = 0;
    } else if (++failed >= probes_) {
      const ssize_t written = write(STDERR_FILENO, line_.data(), line_.size());
      static_cast<void>(written);
      // Leaves without running destructors or exit handlers, which could wait for the stuck lock.
      _exit(kCrashStatus);
    }
  }
}

}  // namespace bramblix
