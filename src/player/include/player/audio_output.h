// The sound card of today: an SDL2 audio device fed from a queue, and an estimate of which
// sample of the stream is reaching the speakers right now.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace player {

class AudioOutput {
 public:
  using Clock = std::chrono::steady_clock;

  // Opens the default output device for 16-bit audio at `rate` Hz with 1 or 2 channels.
  // Returns nullptr with SDL's reason in `why` when there is none.
  static std::unique_ptr<AudioOutput> open(int rate, int channels, std::string& why);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Appends interleaved samples to the stream.
  void queue(const std::vector<std::int16_t>& samples);
  // Frames the device has taken from the queue so far.
  std::int64_t taken();
  // The stream frame being heard at `now`: the device takes a buffer at a time while the
  // buffer before it starts to sound, so the frame heard trails what it took by two buffers
  // just after a take and by one just before the next; between takes it moves with the clock.
  std::int64_t heard(Clock::time_point now);
  // Drops everything still queued; returns the frame where the stream now ends.
  std::int64_t flush();
  // When `frame` will be heard, by the same estimate as heard(), if the device goes on taking
  // buffers at its pace.
  Clock::time_point heard_at(std::int64_t frame, Clock::time_point now);

  // While the machine is paused: the device plays silence and SDL's audio thread sleeps (on the
  // device's lock, held by the calling thread until release()), with what is queued kept for
  // the resume. Both from the same thread, the stream's; then restart_estimate(), since the
  // device took nothing meanwhile.
  void hold();
  void release();
  void restart_estimate(Clock::time_point now) { last_take_time_ = now; }

  std::int64_t queued_end() const { return queued_end_; }
  int device_frames() const { return device_frames_; }
  int rate() const { return rate_; }
  int channels() const { return channels_; }
  // The name of the sound driver the device was opened through.
  std::string driver_name() const;

 private:
  AudioOutput() = default;

  std::uint32_t device_ = 0;  // SDL_AudioDeviceID
  int rate_ = 0;
  int channels_ = 0;
  int device_frames_ = 0;
  std::int64_t queued_end_ = 0;
  std::int64_t last_taken_ = -1;
  Clock::time_point last_take_time_{};
};

}  // namespace player
