#include "stream_driver.h"

#include <chrono>

#include "pc/time.h"

namespace player {

void step_on_clock(PlayerCore& core, int rate, std::int64_t elapsed_ns) {
  const std::int64_t now = elapsed_ns / 1000 * rate / 1000000;
  core.service();
  core.take_flush();  // nothing is rendered ahead of the clock
  core.mix_until(now, nullptr);
  core.hear_until(now);
}

void mix_ahead(PlayerCore& core, std::int64_t until, std::vector<std::int16_t>& scratch,
               FadeOut* fade) {
  scratch.clear();
  core.mix_until(until, &scratch);
  if (fade != nullptr) fade->apply(scratch);
}

void step_on_device(PlayerCore& core, AudioOutput& audio, AudioOutput::Clock::time_point now,
                    std::vector<std::int16_t>& scratch, FadeOut* fade) {
  core.service();
  if (core.take_flush()) core.continue_stream_at(audio.flush());
  core.hear_until(audio.heard(now));
  mix_ahead(core, audio.taken() + 2 * static_cast<std::int64_t>(audio.device_frames()), scratch,
            fade);
  audio.queue(scratch);
}

StreamDriver::StreamDriver(PlayerCore& core, std::mutex& mutex, std::unique_ptr<AudioOutput> audio,
                           int rate)
    : core_(core), mutex_(mutex), audio_(std::move(audio)), rate_(rate) {}

StreamDriver::~StreamDriver() {
  stop();
}

void StreamDriver::start() {
  thread_ = std::thread([this] { run(); });
}

void StreamDriver::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

void StreamDriver::fade_out(double seconds) {
  using namespace std::chrono_literals;
  if (!audio_ || !thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    fade_.emplace(audio_->rate(), audio_->channels(), seconds);
  }
  // However the device fares, the show ends a little after the fade's length.
  const auto give_up =
      AudioOutput::Clock::now() + std::chrono::duration_cast<AudioOutput::Clock::duration>(
                                      std::chrono::duration<double>(seconds + 1.0));
  std::int64_t last_faded = -1;
  while (AudioOutput::Clock::now() < give_up) {
    std::this_thread::sleep_for(5ms);
    std::lock_guard lock(mutex_);
    if (!fade_->finished()) continue;
    if (last_faded < 0) last_faded = audio_->queued_end();
    if (audio_->heard(AudioOutput::Clock::now()) >= last_faded) return;
  }
}

void StreamDriver::run() {
  using namespace std::chrono_literals;
  const std::int64_t start_ns = audio_ ? 0 : pc::machine_ns();
  std::vector<std::int16_t> scratch;
  while (!stopping_) {
    {
      std::lock_guard lock(mutex_);
      if (audio_) {
        step_on_device(core_, *audio_, AudioOutput::Clock::now(), scratch,
                       fade_ ? &*fade_ : nullptr);
      } else {
        step_on_clock(core_, rate_, pc::machine_ns() - start_ns);
      }
    }
    // Often enough that a tick is published within a couple of milliseconds of being heard.
    std::this_thread::sleep_for(1ms);
  }
}

}  // namespace player
