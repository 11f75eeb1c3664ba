#include "player/stream_driver.h"

#include <chrono>
#include <optional>

#include "pc/owner.h"
#include "pc/shared.h"
#include "pc/time.h"

namespace player {

std::int64_t stream_frame_at(std::int64_t elapsed_ns, int rate) {
  // Whole microseconds; split at the second so that no machine time overflows the product.
  const std::int64_t us = elapsed_ns / 1000;
  return us / 1000000 * rate + us % 1000000 * rate / 1000000;
}

bool step_on_clock(PlayerCore& core, int rate, std::int64_t elapsed_ns, int max_ticks) {
  const std::int64_t now = stream_frame_at(elapsed_ns, rate);
  core.service();
  core.take_flush();  // nothing is rendered ahead of the clock
  const bool caught_up = core.mix_until(now, nullptr, max_ticks);
  core.hear_until(now);
  return caught_up;
}

std::int64_t clock_ns_of_sample(std::int64_t sample, int rate) {
  // step_on_clock counts whole microseconds: the first one at which `sample` has begun.
  const std::int64_t us = (sample * 1000000 + rate - 1) / rate;
  return us * 1000;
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

class ClockSink final : public StreamSink {
 public:
  ClockSink(int rate, bool mix, MixedAudioTap* tap) : rate_(rate), mix_(mix || tap), tap_(tap) {}
  void begin(PlayerCore& core) override {
    start_ns_ = pc::machine_ns();
    begun_ = true;
    core.set_mixing(mix_);  // unless recorded, no one hears it: the song only keeps time
    if (tap_ != nullptr) tap_->stream_begins(start_ns_);
  }
  bool step(PlayerCore& core) override {
    const std::int64_t elapsed_ns = pc::machine_ns() - start_ns_;
    if (tap_ == nullptr) return step_on_clock(core, rate_, elapsed_ns, kTicksPerPass);
    // As step_on_clock, keeping what is mixed and where it starts.
    const std::int64_t now = stream_frame_at(elapsed_ns, rate_);
    core.service();
    core.take_flush();
    const std::int64_t first = core.mixed_end();
    scratch_.clear();
    const bool caught_up = core.mix_until(now, &scratch_, kTicksPerPass);
    core.hear_until(now);
    if (!scratch_.empty()) tap_->mixed(first, scratch_);
    return caught_up;
  }
  void catch_up(PlayerCore& core) override {
    // While stopped, the stream last stood where its last pass was; a start would begin there.
    // One pass: on the virtual clock that is all the way (time stands while it runs), and on a
    // fast real clock the song may never catch up.
    if (begun_) step(core);
  }
  std::optional<std::int64_t> next_step_ns(const PlayerCore& core) const override {
    if (!core.playing()) return kNever;
    return start_ns_ + clock_ns_of_sample(core.mixed_end(), rate_);
  }

 private:
  int rate_;
  bool mix_;
  MixedAudioTap* tap_;
  std::vector<std::int16_t> scratch_;
  bool begun_ = false;
  std::int64_t start_ns_ = 0;
};

}  // namespace

StreamDriver::StreamDriver(PlayerCore& core, std::mutex& mutex, std::unique_ptr<AudioOutput> audio,
                           int rate, bool mix_without_device, MixedAudioTap* tap)
    : core_(core), mutex_(mutex) {
  if (audio) {
    sink_ = std::make_unique<DeviceSink>(std::move(audio));
  } else {
    sink_ = std::make_unique<ClockSink>(rate, mix_without_device, tap);
  }
}

StreamDriver::~StreamDriver() {
  stop();
}

void StreamDriver::start() {
  seat_ = pc::reserve_clock_seat();
  thread_ = std::thread([this] { run(); });
}

void StreamDriver::stop() {
  stopping_ = true;
  pc::announce_change();  // a stream waiting for the next tick looks at once
  if (thread_.joinable()) thread_.join();
}

void StreamDriver::fade_out(double seconds) {
  using namespace std::chrono_literals;
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    if (!sink_->begin_fade(seconds)) return;
  }
  // However the device fares, the show ends a little after the fade's length.
  const auto give_up = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds + 1.0));
  // A driver stopped meanwhile (the show ended in the window) hears no more of it.
  while (!stopping_ && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(5ms);
    std::lock_guard lock(mutex_);
    if (sink_->fade_heard()) return;
  }
}

void StreamDriver::catch_up() {
  sink_->catch_up(core_);
}

void StreamDriver::run() {
  using namespace std::chrono_literals;
  pc::take_clock_seat(seat_);
  {
    std::lock_guard lock(mutex_);
    sink_->begin(core_);
  }
  while (!stopping_) {
    const std::uint32_t seen = pc::machine_change();
    bool behind = false;
    bool published = false;
    std::optional<std::int64_t> next;
    {
      std::lock_guard lock(mutex_);
      const std::uint64_t before = core_.ticks_published();
      behind = !sink_->step(core_);
      published = core_.ticks_published() != before;
      next = sink_->next_step_ns(core_);
    }
    // Every waiting loop of the machine looks at the record again.
    if (published) pc::announce_change();
    if (behind) {
      // At once while the song is behind the clock.
      std::this_thread::yield();
    } else if (!next) {
      // Often enough that a tick is published within a couple of milliseconds of being heard.
      std::this_thread::sleep_for(1ms);
    } else if (!pc::wait_for_machine(*next, seen)) {
      break;  // switched off
    }
  }
  pc::leave_clock_seat();
}

}  // namespace player
