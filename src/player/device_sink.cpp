// The stream to the audio device: what the device has taken is heard, and about two device
// buffers are kept queued beyond it. The stream wakes when a tick is heard or the queue needs
// more, and not at all while the machine is paused: then the device is held silent.
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "player/fade_out.h"
#include "stream_sinks.h"

namespace player {

namespace {

class DeviceSink final : public StreamSink {
 public:
  explicit DeviceSink(std::unique_ptr<AudioOutput> audio) : audio_(std::move(audio)) {}
  void begin(PlayerCore& core) override { core.set_mixing(true); }
  bool step(PlayerCore& core) override {
    const AudioOutput::Clock::time_point now = AudioOutput::Clock::now();
    if (resumed_) audio_->restart_estimate(now);
    resumed_ = false;
    step_on_device(core, *audio_, now, scratch_, fade_ ? &*fade_ : nullptr);
    next_wall_ns_ = next_step(core, now);
    return true;
  }
  std::optional<std::int64_t> next_step_wall_ns() const override { return next_wall_ns_; }
  void hold(bool held) override {
    if (held) {
      audio_->hold();
    } else {
      audio_->release();
      resumed_ = true;
    }
  }
  bool begin_fade(double seconds) override {
    fade_.emplace(audio_->rate(), audio_->channels(), seconds);
    return true;
  }
  bool fade_heard() override {
    if (!fade_ || !fade_->finished()) return false;
    if (fade_end_ < 0) fade_end_ = audio_->queued_end();
    return audio_->heard(AudioOutput::Clock::now()) >= fade_end_;
  }

 private:
  // The next pass is due when the next tick is heard, or before the device has taken all but a
  // buffer of what is queued, whichever comes first; with the song stopped and nothing left to
  // hear, only once something changes. A tick further off than a buffer is looked at again a
  // buffer before it: the takes seen by then correct the guess of a device whose clock runs
  // off its rate.
  std::int64_t next_step(const PlayerCore& core, AudioOutput::Clock::time_point now) {
    using std::chrono::microseconds;
    auto due = AudioOutput::Clock::time_point::max();
    if (const auto start = core.next_unheard()) {
      due = audio_->heard_at(*start, now);
      const microseconds buffer(std::int64_t{audio_->device_frames()} * 1000000 / audio_->rate());
      if (due - now > 2 * buffer) due -= buffer;
    }
    if (core.playing()) {
      const std::int64_t ahead = audio_->queued_end() - audio_->taken();
      const std::int64_t spare = ahead - static_cast<std::int64_t>(audio_->device_frames());
      due = std::min(
          due, now + microseconds(std::max<std::int64_t>(spare, 0) * 1000000 / audio_->rate()));
    }
    if (due == AudioOutput::Clock::time_point::max()) return kNever;
    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(due - now).count();
    return std::max<std::int64_t>(wait, kShortestWaitNs);
  }

  // No pass follows the last sooner than this: the estimate of what is heard moves on in steps
  // of the device's buffers, so a due time can come a moment before it shows.
  static constexpr std::int64_t kShortestWaitNs = 500'000;

  std::unique_ptr<AudioOutput> audio_;
  std::vector<std::int16_t> scratch_;
  std::optional<FadeOut> fade_;
  std::int64_t fade_end_ = -1;  // where the stream stood when the fade's last sample was queued
  std::int64_t next_wall_ns_ = kNever;  // wall time from the last pass to the next
  bool resumed_ = false;                // released since the last step: the estimate starts again
};

}  // namespace

std::unique_ptr<StreamSink> device_sink(std::unique_ptr<AudioOutput> audio) {
  return std::make_unique<DeviceSink>(std::move(audio));
}

}  // namespace player
