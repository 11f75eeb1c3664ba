#include "show_progress.h"

#include <chrono>
#include <cstdio>

#include "pc/process_chain.h"
#include "pc/shared.h"
#include "pc/time.h"
#include "progress_line.h"

namespace player {

ShowProgress::Style ShowProgress::style_for(bool quiet, bool stderr_is_terminal) {
  if (quiet) return Style::kNone;
  return stderr_is_terminal ? Style::kInPlace : Style::kLines;
}

ShowProgress::ShowProgress(const TDVTInfo* record, Style style, int start_order)
    : record_(record), style_(style), start_order_(start_order) {}

ShowProgress::~ShowProgress() {
  stop();
}

void ShowProgress::start(pid_t root) {
  if (style_ == Style::kNone || thread_.joinable()) return;
  thread_ = std::thread([this, root] { run(root); });
}

void ShowProgress::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (!thread_.joinable()) return;
  thread_.join();
  if (style_ == Style::kInPlace) std::fputs("\r\x1b[K", stderr);
}

void ShowProgress::run(pid_t root) {
  using namespace std::chrono_literals;
  const std::int64_t start_ns = pc::machine_ns();
  // Plain lines every five seconds; the in-place one four times a second.
  const auto every = style_ == Style::kLines ? 5s : 250ms;
  auto next = std::chrono::steady_clock::now() + (style_ == Style::kLines ? every : 0s);
  for (;;) {
    {
      // Asleep until the next line is due (or the show is over): no wake-ups in between.
      std::unique_lock lock(mutex_);
      if (wake_.wait_until(lock, next, [this] { return stopping_; })) return;
    }
    next += every;
    ProgressState state;
    state.program = pc::running_program_name(root);
    state.seq = pc::shared_load8(&record_->seq);
    state.pos = pc::shared_load8(&record_->pos);
    state.elapsed_s = static_cast<double>(pc::machine_ns() - start_ns) / 1e9;
    state.start_order = start_order_;
    const std::string line = format_progress(state);
    if (style_ == Style::kInPlace) {
      std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
    } else {
      std::fprintf(stderr, "bramblix: %s\n", line.c_str());
    }
    std::fflush(stderr);
  }
}

}  // namespace player
