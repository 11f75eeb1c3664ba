// Keeps the progress line of a show run without a window, on a thread of its own that sleeps
// until the next line is due.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "dvt_record/dvt_info.h"
#include "progress.h"

namespace bramblix {

class ShowProgress {
 public:
  // `end_known`: whether the song reaches the show's end order (Progress::end_known).
  ShowProgress(const TDVTInfo* record, ProgressPrinter::Style style, int start_order,
               std::string song_title, bool end_known = true);
  ~ShowProgress();
  ShowProgress(const ShowProgress&) = delete;
  ShowProgress& operator=(const ShowProgress&) = delete;

  // Reports on the show whose first program is `root` until stop (which clears the line).
  void start(pid_t root);
  void stop();

 private:
  void run(pid_t root);

  const TDVTInfo* record_;
  ProgressPrinter printer_;
  int start_order_;
  std::string song_title_;
  bool end_known_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;  // guarded by mutex_
  std::thread thread_;
};

// The record's song position and the running program, into a progress line's facts.
Progress progress_of(const TDVTInfo* record, pid_t root, int start_order);

}  // namespace bramblix
