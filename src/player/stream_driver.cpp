#include "stream_driver.h"

#include <chrono>

#include "pc/time.h"

namespace player {

bool step_on_clock(PlayerCore& core, int rate, std::int64_t elapsed_ns, int max_ticks) {
  const std::int64_t now = elapsed_ns / 1000 * rate / 1000000;
  core.service();
  core.take_flush();  // nothing is rendered ahead of the clock
  const bool caught_up = core.mix_until(now, nullptr, max_ticks);
  core.hear_until(now);
  return caught_up;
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
  void begin(PlayerCore& core) override { core.set_mixing(true); }
  bool step(PlayerCore& core) override {
    step_on_device(core, *audio_, AudioOutput::Clock::now(), scratch_);
    return true;
  }

 private:
  std::unique_ptr<AudioOutput> audio_;
  std::vector<std::int16_t> scratch_;
};

class ClockSink final : public StreamSink {
 public:
  ClockSink(int rate, bool mix) : rate_(rate), mix_(mix) {}
  void begin(PlayerCore& core) override {
    start_ns_ = pc::machine_ns();
    core.set_mixing(mix_);  // no one hears it: the song only keeps time
  }
  bool step(PlayerCore& core) override {
    return step_on_clock(core, rate_, pc::machine_ns() - start_ns_, kTicksPerPass);
  }

 private:
  int rate_;
  bool mix_;
  std::int64_t start_ns_ = 0;
};

}  // namespace

StreamDriver::StreamDriver(PlayerCore& core, std::mutex& mutex, std::unique_ptr<AudioOutput> audio,
                           int rate, bool mix_without_device)
    : core_(core), mutex_(mutex) {
  if (audio) {
    sink_ = std::make_unique<DeviceSink>(std::move(audio));
  } else {
    sink_ = std::make_unique<ClockSink>(rate, mix_without_device);
  }
}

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

void StreamDriver::run() {
  using namespace std::chrono_literals;
  {
    std::lock_guard lock(mutex_);
    sink_->begin(core_);
  }
  while (!stopping_) {
    bool behind = false;
    {
      std::lock_guard lock(mutex_);
      behind = !sink_->step(core_);
    }
    // Often enough that a tick is published within a couple of milliseconds of being heard;
    // at once while the song is behind the clock.
    if (behind) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(1ms);
    }
  }
}

}  // namespace player
