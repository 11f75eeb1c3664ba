// The audio output of a JavaScript host, standing in for SDL's: the page hands its AudioWorklet
// to the module as Module.bramblixAudio; under Node there is none, and the song runs silently on
// the clock as it does natively without a device.
//
// Module.bramblixAudio: open(rate, channels) -> frames per render quantum the output takes at a
// time (0: none); queue(Int16Array of interleaved samples); taken() -> frames taken so far;
// heard() -> the stream frame reaching the speakers now; flush() -> frames taken (the queue is
// dropped).
#include <emscripten.h>

#include <chrono>

#include "player/audio_output.h"

namespace player {

namespace {

// clang-format off
EM_JS(int, web_audio_open, (int rate, int channels), {
  if (!Module.bramblixAudio) return 0;
  return Module.bramblixAudio.open(rate, channels) | 0;
});
EM_JS(void, web_audio_queue, (const std::int16_t* samples, int count), {
  Module.bramblixAudio.queue(HEAP16.slice(samples >> 1, (samples >> 1) + count));
});
EM_JS(double, web_audio_taken, (), { return Module.bramblixAudio.taken(); });
EM_JS(double, web_audio_heard, (), { return Module.bramblixAudio.heard(); });
EM_JS(double, web_audio_flush, (), { return Module.bramblixAudio.flush(); });
EM_JS(void, web_audio_close, (), {
  if (Module.bramblixAudio) Module.bramblixAudio.close();
});
// clang-format on

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(int rate, int channels, std::string& why) {
  const int frames = web_audio_open(rate, channels);
  if (frames <= 0) {
    why = "this page or program has no audio output";
    return nullptr;
  }
  std::unique_ptr<AudioOutput> out(new AudioOutput());
  out->rate_ = rate;
  out->channels_ = channels;
  out->device_frames_ = frames;
  out->device_ = 1;  // the page's one output
  return out;
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) web_audio_close();
}

void AudioOutput::queue(const std::vector<std::int16_t>& samples) {
  if (samples.empty()) return;
  web_audio_queue(samples.data(), static_cast<int>(samples.size()));
  queued_end_ += static_cast<std::int64_t>(samples.size()) / channels_;
}

std::int64_t AudioOutput::taken() {
  last_taken_ = static_cast<std::int64_t>(web_audio_taken());
  return last_taken_;
}

std::int64_t AudioOutput::heard(Clock::time_point) {
  return static_cast<std::int64_t>(web_audio_heard());
}

std::int64_t AudioOutput::flush() {
  queued_end_ = static_cast<std::int64_t>(web_audio_flush());
  return queued_end_;
}

AudioOutput::Clock::time_point AudioOutput::heard_at(std::int64_t frame, Clock::time_point now) {
  const std::int64_t heard_now = heard(now);
  if (frame <= heard_now) return now;
  return now + std::chrono::microseconds((frame - heard_now) * 1000000 / rate_);
}

// The stream is the one thread's task here: a paused machine runs no pass, and the page's
// output keeps what is queued meanwhile.
void AudioOutput::hold() {}
void AudioOutput::release() {}

std::string AudioOutput::driver_name() const {
  return "Web Audio";
}

}  // namespace player
