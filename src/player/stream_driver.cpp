#include "player/stream_driver.h"

#include "stream_sinks.h"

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

bool step_on_clock(PlayerCore& core, int rate, std::int64_t elapsed_ns, int max_ticks,
                   std::vector<std::int16_t>* out) {
  const std::int64_t now = stream_frame_at(elapsed_ns, rate);
  core.service();
  core.take_flush();  // nothing is rendered ahead of the clock
  const bool caught_up = core.mix_until(now, out, max_ticks);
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

StreamDriver::StreamDriver(PlayerCore& core, std::unique_ptr<AudioOutput> audio, int rate,
                           bool mix_without_device, MixedAudioTap* tap)
    : core_(core) {
  if (audio) {
    sink_ = device_sink(std::move(audio));
  } else {
    sink_ = clock_sink(rate, mix_without_device, tap);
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
    std::lock_guard lock(core_.mutex());
    if (!sink_->begin_fade(seconds)) return;
  }
  // However the device fares, the show ends a little after the fade's length.
  const auto give_up = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds + 1.0));
  // A driver stopped meanwhile (the show ended in the window) hears no more of it.
  while (!stopping_ && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(5ms);
    std::lock_guard lock(core_.mutex());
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
    std::lock_guard lock(core_.mutex());
    sink_->begin(core_);
  }
  while (!stopping_) {
    const std::uint32_t seen = pc::machine_change();
    bool behind = false;
    bool published = false;
    std::optional<std::int64_t> next;
    {
      std::lock_guard lock(core_.mutex());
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
