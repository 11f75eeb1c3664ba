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

#include "player/audio_output.h"
#include "player/fade_out.h"
#include "player/player_core.h"

namespace player {

// The stream frame heard `elapsed_ns` after the stream began, counting whole microseconds.
std::int64_t stream_frame_at(std::int64_t elapsed_ns, int rate);

// One pass without a device: the stream runs on the clock, `elapsed_ns` after it began, and
// the ticks whose time has come, at most `max_ticks` of them, are rendered and heard at once;
// their samples are appended to `out` when given. False when ticks whose time has come are left
// for the next pass.
bool step_on_clock(PlayerCore& core, int rate, std::int64_t elapsed_ns,
                   int max_ticks = std::numeric_limits<int>::max(),
                   std::vector<std::int16_t>* out = nullptr);

// The time since the stream began at which `sample` is heard on the clock: the first elapsed
// time at which step_on_clock reaches it.
std::int64_t clock_ns_of_sample(std::int64_t sample, int rate);

// Ticks one pass of the driver renders at most, so that the lock is soon free again however far
// the song is behind the clock.
inline constexpr int kTicksPerPass = 4;

// Renders the song ahead up to the stream frame `until` into `scratch` (cleared first), through
// the fade when there is one.
void mix_ahead(PlayerCore& core, std::int64_t until, std::vector<std::int16_t>& scratch,
               FadeOut* fade);

// One pass with a device: drops stale audio after a jump or restart, publishes what is heard
// now, and keeps about two device buffers queued beyond what the device has taken.
void step_on_device(PlayerCore& core, AudioOutput& audio, AudioOutput::Clock::time_point now,
                    std::vector<std::int16_t>& scratch, FadeOut* fade = nullptr);

// Where the stream goes: to the audio device, or, without one, nowhere at the pace of the
// machine clock.
class StreamSink {
 public:
  virtual ~StreamSink() = default;
  // Called as the driver starts, before the first step and before any command, with the core
  // locked.
  virtual void begin(PlayerCore& core) = 0;
  // One pass of the driver, with the core locked. False while the song is behind: the next
  // pass follows at once.
  virtual bool step(PlayerCore& core) = 0;
  // Starts fading the music out over `seconds`, with the core locked. False when there is
  // nothing to hear.
  virtual bool begin_fade(double) { return false; }
  // Whether the fade's last sample has been heard, with the core locked.
  virtual bool fade_heard() { return true; }
  // Brings the stream up to the machine clock now, with the core locked: before a command, so
  // that a song started or restarted begins at the command's own moment.
  virtual void catch_up(PlayerCore&) {}
  // The machine time of the next pass, after a pass that caught up, with the core locked (no
  // value: a pass every millisecond of wall time; kNever: only once something changes).
  virtual std::optional<std::int64_t> next_step_ns(const PlayerCore&) const { return {}; }
  // Instead, the wall time until the next pass (a device, which plays on in wall time whatever
  // the machine clock does); a change of the machine wakes it sooner.
  virtual std::optional<std::int64_t> next_step_wall_ns() const { return {}; }
  // The machine was paused (true) or resumed: on the driver's thread, without the core's lock
  // (a device takes a lock of its own, which another thread may be waiting for under the
  // core's); the next step follows with it.
  virtual void hold(bool) {}
  static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
};

// Takes the song as it is mixed without a device (a recording), on the driver's thread with the
// core locked.
class MixedAudioTap {
 public:
  virtual ~MixedAudioTap() = default;
  // The stream's frame 0 is heard at machine time `machine_ns`.
  virtual void stream_begins(std::int64_t machine_ns) = 0;
  // Interleaved samples, the first of them at stream frame `first_frame`; a later call never
  // starts before this one ends (a gap is silence: the song stood still).
  virtual void mixed(std::int64_t first_frame, const std::vector<std::int16_t>& samples) = 0;
  // The song came to its end and began again at stream frame `frame` (said once a start).
  virtual void song_ended(std::int64_t /*frame*/) {}
};

// Drives the stream: on a thread of its own with a seat on the machine clock (stream_thread.cpp),
// or, with every program in one process, as a task of the machine's one thread (stream_task.cpp).
class StreamDriver {
 public:
  // Without `audio`, the song follows the machine clock, and unless `mix_without_device` its
  // ticks are not mixed, since no one hears them. Each pass holds the core's lock, which the
  // command routine takes on another thread. A `tap` (without `audio`) is given every sample
  // mixed.
  StreamDriver(PlayerCore& core, std::unique_ptr<AudioOutput> audio, int rate,
               bool mix_without_device = false, MixedAudioTap* tap = nullptr);
  ~StreamDriver();
  void start();
  void stop();
  // Fades the music out over `seconds` and returns once the fade's last sample has been heard
  // (at once without a device: there is nothing to hear).
  void fade_out(double seconds);
  // Before a command, with the core locked: the stream stands where the machine clock is now.
  void catch_up();

 private:
  // One pass over the sink, with the core locked: what the driver does next.
  struct Pass {
    std::uint32_t seen = 0;            // the machine's change word before the pass
    bool behind = false;               // the song is behind the clock: another pass at once
    bool published = false;            // ticks were published (and announced)
    std::optional<std::int64_t> next;  // the sink's next pass (no value: a millisecond on)
    std::optional<std::int64_t> wall;  // or the wall time until it (a device)
  };
  void begin();
  Pass pass();
  void run();
  class Task;

  PlayerCore& core_;
  std::unique_ptr<StreamSink> sink_;
  std::atomic<bool> stopping_{false};
  bool held_ = false;  // the sink holds still for a pause
  int seat_ = -1;      // on the machine's virtual clock
  std::thread thread_;
  std::shared_ptr<Task> task_;  // one process: the stream as the machine's task
};

}  // namespace player
