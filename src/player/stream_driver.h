// Drives the player core on a thread of its own: from the audio device when there is one,
// otherwise from the machine clock (so --speed plays the song faster).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "audio_output.h"
#include "fade_out.h"
#include "player_core.h"

namespace player {

// One pass without a device: the stream runs on the clock, `elapsed_ns` after it began, and
// every tick whose time has come is rendered and heard at once.
void step_on_clock(PlayerCore& core, int rate, std::int64_t elapsed_ns);

// Renders the song ahead up to the stream frame `until` into `scratch` (cleared first), through
// the fade when there is one.
void mix_ahead(PlayerCore& core, std::int64_t until, std::vector<std::int16_t>& scratch,
               FadeOut* fade);

// One pass with a device: drops stale audio after a jump or restart, publishes what is heard
// now, and keeps about two device buffers queued beyond what the device has taken.
void step_on_device(PlayerCore& core, AudioOutput& audio, AudioOutput::Clock::time_point now,
                    std::vector<std::int16_t>& scratch, FadeOut* fade = nullptr);

class StreamDriver {
 public:
  // Without `audio`, the song follows the machine clock. `mutex` guards `core` against the
  // command routine, which runs on another thread.
  StreamDriver(PlayerCore& core, std::mutex& mutex, std::unique_ptr<AudioOutput> audio, int rate);
  ~StreamDriver();
  void start();
  void stop();
  // Fades the music out over `seconds` and returns once the fade's last sample has been heard
  // (at once without a device: there is nothing to hear).
  void fade_out(double seconds);

 private:
  void run();

  PlayerCore& core_;
  std::mutex& mutex_;
  std::unique_ptr<AudioOutput> audio_;
  int rate_;
  std::optional<FadeOut> fade_;  // guarded by mutex_
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace player
