// The stream as a task of the machine's one thread, when every program runs in one process: each
// run is one pass of the driver, and the task is due again when the thread driver's wait would
// end (at once while behind, at the sink's next pass, a millisecond of wall time on, or as soon as
// the machine changed since the pass began).
#include <chrono>

#include "pc/one_process.h"
#include "pc/owner.h"
#include "pc/time.h"
#include "player/stream_driver.h"
#include "stream_sinks.h"

namespace player {

class StreamDriver::Task final : public pc::one_process::Task {
 public:
  explicit Task(StreamDriver& driver) : driver_(driver) {}
  std::int64_t due_ns() const override {
    const std::int64_t now = pc::machine_ns();
    if (!ran_ || last_.behind || pc::machine_change() != last_.seen) return now;
    if (!last_.next) return ran_at_ + static_cast<std::int64_t>(1'000'000 * pc::machine_speed());
    return *last_.next == StreamSink::kNever ? pc::one_process::kNever : *last_.next;
  }
  void run() override {
    ran_ = true;
    ran_at_ = pc::machine_ns();
    last_ = driver_.pass();
  }

 private:
  StreamDriver& driver_;
  bool ran_ = false;  // the first pass is due at once
  Pass last_;
  std::int64_t ran_at_ = 0;  // machine time of the last pass
};

void StreamDriver::start() {
  begin();  // before any program can give a command, as on a thread of its own
  task_ = std::make_shared<Task>(*this);
  pc::one_process::add_task(*task_);
}

void StreamDriver::stop() {
  if (!task_) return;
  pc::one_process::remove_task(*task_);
  task_.reset();
}

void StreamDriver::fade_out(double seconds) {
  if (!task_) return;
  {
    std::lock_guard lock(core_.mutex());
    if (!sink_->begin_fade(seconds)) return;
  }
  // The machine's tasks run while the host waits here; the show ends a little after the fade's
  // length however the output fares.
  const auto give_up = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds + 1.0));
  while (task_ && std::chrono::steady_clock::now() < give_up) {
    if (!pc::one_process::host_wait_until(pc::machine_ns() + 5'000'000)) return;
    std::lock_guard lock(core_.mutex());
    if (sink_->fade_heard()) return;
  }
}

StreamDriver::~StreamDriver() {
  stop();
}

}  // namespace player
