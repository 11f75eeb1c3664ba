/*
 * Samples the show's record and running program and prints them as a progress line from a
 * background thread. start launches the thread, stop sets stopping_ under the mutex, wakes it and
 * joins it, and the destructor stops too, so the thread never outlives the members it reads.
 */
#include "show_progress.h"

#include "pc/process_chain.h"
#include "pc/shared.h"
#include "pc/time.h"

namespace bramblix {

Progress progress_of(const TDVTInfo* record, pid_t root, int start_order) {
  Progress p;
  if (root > 0) p.program = pc::running_program_name(root);
  if (record != nullptr) {
    p.seq = pc::shared_load8(&record->seq);
    p.pos = pc::shared_load8(&record->pos);
  }
  p.start_order = start_order;
  return p;
}

ShowProgress::ShowProgress(const TDVTInfo* record, ProgressPrinter::Style style, int start_order,
                           std::string song_title, bool end_known)
    : record_(record),
      printer_(style, ""),
      start_order_(start_order),
      song_title_(std::move(song_title)),
      end_known_(end_known) {}

ShowProgress::~ShowProgress() {
  stop();
}

void ShowProgress::start(pid_t root) {
  // A second start is ignored while the thread is held: assigning over a joinable std::thread
  // would end the process.
  if (printer_.style() == ProgressPrinter::Style::kNone || thread_.joinable()) return;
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
  // Cleared only after the join, so no late line can follow.
  printer_.clear();
}

void ShowProgress::run(pid_t root) {
  const std::int64_t start_ns = pc::machine_ns();
  for (;;) {
    {
      // Asleep until the next line is due (or the show is over): no wake-ups in between.
      std::unique_lock lock(mutex_);
      // A timeout returns false and a line is printed; a stop set before the wait is seen at once.
      if (wake_.wait_until(lock, printer_.next_due(), [this] { return stopping_; })) return;
    }
    Progress p = progress_of(record_, root, start_order_);
    p.song = song_title_;
    p.end_known = end_known_;
    p.elapsed_s = static_cast<double>(pc::machine_ns() - start_ns) / 1e9;
    printer_.print(format_progress(p), ProgressPrinter::Clock::now());
  }
}

}  // namespace bramblix
