/*
 * Runs the show's program as a child and hands the host loop the hooks it calls meanwhile. The
 * ending goes one of two ways: a recording takes the frames and finishes its own file, while a
 * plain run fades the music through ShowEnding. Once the loop returns, progress stops before the
 * driver, and the exit status is worked out last.
 */
#include "show_run.h"

#include <unistd.h>

#include "error_line.h"
#include "host/host.h"
#include "pc/regs.h"
#include "show_ending.h"
#include "show_progress.h"
#include "song_front.h"

namespace bramblix {

namespace {

// The programs' calls into the player end with the show, however it ends: the thread that
// serves them is joined before the player it calls into goes away.
struct PlayerAnswersEnd {
  PlayerAnswersEnd() = default;
  PlayerAnswersEnd(const PlayerAnswersEnd&) = delete;
  PlayerAnswersEnd& operator=(const PlayerAnswersEnd&) = delete;
  ~PlayerAnswersEnd() {
    pc::remove_far_routine();
    pc::remove_multiplex_answer();
  }
};

}  // namespace

int run_show(const std::string& program, TDVTInfo* record, player::PlayerCore& core,
             player::StreamDriver& driver, RecordingSession* recording, const WatchOptions& watch,
             const std::string& song_title, bool song_reaches_end) {
  // Declared first, so it is destroyed after the other locals, and it also covers the early return
  // when the program cannot be started.
  const PlayerAnswersEnd answers_end;
  const auto child = host::spawn_program(program);
  if (!child) {
    driver.stop();
    error_line("cannot start the program " + program);
    return 1;
  }
  const auto style = ProgressPrinter::style_for(watch.quiet, isatty(STDERR_FILENO) != 0);
  ShowProgress progress(record, style, watch.from, song_title, song_reaches_end);
  ShowEnding ending(driver, kEndFadeSeconds);
  // Outlives the hooks declared after it, whose song actions keep a reference to it.
  MuteState mute;
  host::Hooks hooks;
  hooks.song = song_face(*record, core, mute);
  hooks.song.title = song_title;
  if (recording != nullptr) {
    recording->show_progress(style, record, song_title, watch.from, *child, song_reaches_end);
    hooks.on_frame = [recording](std::int64_t frame_ns, const media::ScreenImage& image) {
      return recording->on_frame(frame_ns, image);
    };
    hooks.begin_ending = [recording](bool) { recording->begin_ending(kEndFadeSeconds); };
    hooks.ending_done = [recording] { return recording->ending_over(); };
  } else {
    if (pc::options().headless) progress.start(*child);
    hooks.begin_ending = [&ending](bool window_shown) { ending.begin(window_shown); };
    hooks.ending_done = [&ending] { return ending.over(); };
  }
  const int status = host::run_until_exit(*child, hooks);
  progress.stop();
  if (recording != nullptr) {
    driver.stop();
    const bool stopped = recording->length_reached() || recording->song_end_reached();
    // A status of 128 or more counts as a break only when the recording had not reached its own
    // end: 130 passes true and is returned, but with the length reached false is passed and the
    // result is 0. A failed finish gives 1 in either case.
    if (!recording->finish(!stopped && status >= 128, watch.quiet)) return 1;
    return stopped ? 0 : status;
  }
  const bool ended_by_itself = ending.begun();  // not ended in the window nor by a signal
  driver.stop();
  if (ended_by_itself && !watch.quiet && isatty(STDERR_FILENO)) error_line("the show is over");
  return status;
}

}  // namespace bramblix
