// The stream's steps, whichever way it is driven: the clock's and the device's, and one pass of
// the driver over its sink.
#include <optional>

#include "pc/owner.h"
#include "pc/shared.h"
#include "pc/time.h"
#include "player/stream_driver.h"
#include "stream_sinks.h"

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

void StreamDriver::catch_up() {
  sink_->catch_up(core_);
}

void StreamDriver::begin() {
  std::lock_guard lock(core_.mutex());
  sink_->begin(core_);
}

StreamDriver::Pass StreamDriver::pass() {
  Pass p;
  p.seen = pc::machine_change();
  {
    std::lock_guard lock(core_.mutex());
    const std::uint64_t before = core_.ticks_published();
    p.behind = !sink_->step(core_);
    p.published = core_.ticks_published() != before;
    p.next = sink_->next_step_ns(core_);
    p.wall = sink_->next_step_wall_ns();
  }
  // Every waiting loop of the machine looks at the record again.
  if (p.published) pc::announce_change();
  return p;
}

}  // namespace player
