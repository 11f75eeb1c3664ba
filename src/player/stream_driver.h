// Drives the player core on a thread of its own: from the audio device when there is one,
// otherwise from the machine clock (so --speed plays the song faster).
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "audio_output.h"
#include "player_core.h"

namespace player {

// One pass without a device: the stream runs on the clock, `elapsed_ns` after it began, and
// every tick whose time has come is rendered and heard at once.
void step_on_clock(PlayerCore& core, int rate, std::int64_t elapsed_ns);
// The time since the stream began at which `sample` is heard on the clock: the first elapsed
// time at which step_on_clock reaches it.
std::int64_t clock_ns_of_sample(std::int64_t sample, int rate);

// One pass with a device: drops stale audio after a jump or restart, publishes what is heard
// now, and keeps about two device buffers queued beyond what the device has taken.
void step_on_device(PlayerCore& core, AudioOutput& audio, AudioOutput::Clock::time_point now,
                    std::vector<std::int16_t>& scratch);

// Where the stream goes: to the audio device, or, without one, nowhere at the pace of the
// machine clock.
class StreamSink {
 public:
  virtual ~StreamSink() = default;
  // Called on the driver's thread before the first step.
  virtual void begin() {}
  // One pass of the driver, with the core locked.
  virtual void step(PlayerCore& core) = 0;
  // The machine time of the next pass, after a pass (no value: a pass every millisecond of wall
  // time; kNever: only once something changes, a command).
  virtual std::optional<std::int64_t> next_step_ns(const PlayerCore&) const { return {}; }
  static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
};

class StreamDriver {
 public:
  // Without `audio`, the song follows the machine clock. `mutex` guards `core` against the
  // command routine, which runs on another thread.
  StreamDriver(PlayerCore& core, std::mutex& mutex, std::unique_ptr<AudioOutput> audio, int rate);
  ~StreamDriver();
  void start();
  void stop();

 private:
  void run();

  PlayerCore& core_;
  std::mutex& mutex_;
  std::unique_ptr<StreamSink> sink_;
  std::atomic<bool> stopping_{false};
  int seat_ = -1;  // on the machine's virtual clock
  std::thread thread_;
};

}  // namespace player
