// The stream without a device: it runs on the machine clock, each tick heard at its own machine
// time, and a tap (a recording) is given every sample mixed.
#include <optional>
#include <vector>

#include "pc/time.h"
#include "stream_sinks.h"

namespace player {

namespace {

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
    const std::int64_t first = core.mixed_end();
    scratch_.clear();
    const bool caught_up = step_on_clock(core, rate_, elapsed_ns, kTicksPerPass, &scratch_);
    if (!scratch_.empty()) tap_->mixed(first, scratch_);
    if (core.song_end() != told_end_) {
      told_end_ = core.song_end();
      if (told_end_) tap_->song_ended(*told_end_);
    }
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
  std::optional<std::int64_t> told_end_;  // the song's end the tap was told of
};

}  // namespace

std::unique_ptr<StreamSink> clock_sink(int rate, bool mix, MixedAudioTap* tap) {
  return std::make_unique<ClockSink>(rate, mix, tap);
}

}  // namespace player
