#include "stream_driver.h"

#include <algorithm>
#include <chrono>

#include "pc/host.h"
#include "pc/shared.h"
#include "pc/time.h"

namespace player {

void step_on_clock(PlayerCore& core, int rate, std::int64_t elapsed_ns) {
  // Whole microseconds; split at the second so that no machine time overflows the product.
  const std::int64_t us = elapsed_ns / 1000;
  const std::int64_t now = us / 1000000 * rate + us % 1000000 * rate / 1000000;
  core.service();
  core.take_flush();  // nothing is rendered ahead of the clock
  core.mix_until(now, nullptr);
  core.hear_until(now);
}

std::int64_t clock_ns_of_sample(std::int64_t sample, int rate) {
  // step_on_clock counts whole microseconds: the first one at which `sample` has begun.
  const std::int64_t us = (sample * 1000000 + rate - 1) / rate;
  return us * 1000;
}

void step_on_device(PlayerCore& core, AudioOutput& audio, AudioOutput::Clock::time_point now,
                    std::vector<std::int16_t>& scratch) {
  core.service();
  if (core.take_flush()) core.continue_stream_at(audio.flush());
  core.hear_until(audio.heard(now));
  scratch.clear();
  core.mix_until(audio.taken() + 2 * static_cast<std::int64_t>(audio.device_frames()), &scratch);
  audio.queue(scratch);
}

namespace {

class DeviceSink final : public StreamSink {
 public:
  explicit DeviceSink(std::unique_ptr<AudioOutput> audio) : audio_(std::move(audio)) {}
  void step(PlayerCore& core) override {
    step_on_device(core, *audio_, AudioOutput::Clock::now(), scratch_);
  }

 private:
  std::unique_ptr<AudioOutput> audio_;
  std::vector<std::int16_t> scratch_;
};

class ClockSink final : public StreamSink {
 public:
  explicit ClockSink(int rate) : rate_(rate) {}
  void begin() override { start_ns_ = pc::machine_ns(); }
  // A pass renders at most an eighth of a second of the song: a clock far faster than the mixing
  // makes the stream fall behind, pass by pass, instead of holding the core (and a stop) for
  // the whole backlog.
  void step(PlayerCore& core) override {
    const std::int64_t elapsed = pc::machine_ns() - start_ns_;
    const std::int64_t furthest = clock_ns_of_sample(core.mixed_end() + rate_ / 8, rate_);
    step_on_clock(core, rate_, std::min(elapsed, furthest));
  }
  std::optional<std::int64_t> next_step_ns(const PlayerCore& core) const override {
    if (!core.playing()) return kNever;
    return start_ns_ + clock_ns_of_sample(core.mixed_end(), rate_);
  }

 private:
  int rate_;
  std::int64_t start_ns_ = 0;
};

}  // namespace

StreamDriver::StreamDriver(PlayerCore& core, std::mutex& mutex, std::unique_ptr<AudioOutput> audio,
                           int rate)
    : core_(core), mutex_(mutex) {
  if (audio) {
    sink_ = std::make_unique<DeviceSink>(std::move(audio));
  } else {
    sink_ = std::make_unique<ClockSink>(rate);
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

void StreamDriver::run() {
  using namespace std::chrono_literals;
  pc::take_clock_seat(seat_);
  sink_->begin();
  while (!stopping_) {
    const std::uint32_t seen = pc::machine_change();
    std::optional<std::int64_t> next;
    bool published = false;
    {
      std::lock_guard lock(mutex_);
      const std::uint64_t before = core_.ticks_published();
      sink_->step(core_);
      published = core_.ticks_published() != before;
      next = sink_->next_step_ns(core_);
    }
    // Every waiting loop of the machine looks at the record again.
    if (published) pc::announce_change();
    if (!next) {
      // Often enough that a tick is published within a couple of milliseconds of being heard.
      std::this_thread::sleep_for(1ms);
    } else if (!pc::wait_for_machine(*next, seen)) {
      break;
    }
  }
  pc::leave_clock_seat();
}

}  // namespace player
