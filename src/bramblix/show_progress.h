// Keeps the progress line of a run without a window: on a terminal one line rewritten in place a
// few times a second, otherwise a plain line now and then, or nothing at all.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "dvt_record/dvt_info.h"

namespace player {

class ShowProgress {
 public:
  enum class Style { kNone, kInPlace, kLines };
  // Nothing with --quiet; in place on a terminal; plain lines otherwise.
  static Style style_for(bool quiet, bool stderr_is_terminal);

  ShowProgress(const TDVTInfo* record, Style style, int start_order);
  ~ShowProgress();
  ShowProgress(const ShowProgress&) = delete;
  ShowProgress& operator=(const ShowProgress&) = delete;

  // Reports on the show whose first program is `root` until stop (which clears the line).
  void start(pid_t root);
  void stop();

 private:
  void run(pid_t root);

  const TDVTInfo* record_;
  Style style_;
  int start_order_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;  // guarded by mutex_
  std::thread thread_;
};

}  // namespace player
