// The stream to the audio device: what the device has taken is heard, and about two device
// buffers are kept queued beyond it.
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
    step_on_device(core, *audio_, AudioOutput::Clock::now(), scratch_, fade_ ? &*fade_ : nullptr);
    return true;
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
  std::unique_ptr<AudioOutput> audio_;
  std::vector<std::int16_t> scratch_;
  std::optional<FadeOut> fade_;
  std::int64_t fade_end_ = -1;  // where the stream stood when the fade's last sample was queued
};

}  // namespace

std::unique_ptr<StreamSink> device_sink(std::unique_ptr<AudioOutput> audio) {
  return std::make_unique<DeviceSink>(std::move(audio));
}

}  // namespace player
