#include "watched_window.h"

#include "machine/clock.h"
#include "machine/machine_object.h"
#include "machine/stillness.h"
#include "pc/owner.h"
#include "pc/process_chain.h"
#include "pc/time.h"

namespace host {

namespace {
constexpr std::int64_t kTitleEveryNs = 250'000'000;
// The panel's values ten times a second: readable, and a still picture is not redrawn at the
// display's rate only for them.
constexpr std::int64_t kSyncEveryNs = 100'000'000;

// The window's keys that reach the song.
std::optional<SongAction> song_action(WindowAction action) {
  switch (action) {
    case WindowAction::kVolumeUp:
      return SongAction::kVolumeUp;
    case WindowAction::kVolumeDown:
      return SongAction::kVolumeDown;
    case WindowAction::kToggleMute:
      return SongAction::kToggleMute;
    case WindowAction::kNextOrder:
      return SongAction::kNextOrder;
    case WindowAction::kPreviousOrder:
      return SongAction::kPreviousOrder;
    case WindowAction::kNextPart:
      return SongAction::kNextPart;
    case WindowAction::kPreviousPart:
      return SongAction::kPreviousPart;
    default:
      return std::nullopt;
  }
}

}  // namespace

WatchedWindow::WatchedWindow(pid_t child, SongFace song)
    : child_(child), song_(std::move(song)), started_wall_ns_(pc::detail::wall_ns()) {}

void WatchedWindow::before_show(Presenter& presenter, const media::ScreenImage& image,
                                std::int64_t wall_now) {
  const bool sync_due =
      presenter.overlay_shown() && (last_sync_ns_ < 0 || wall_now - last_sync_ns_ >= kSyncEveryNs);
  update_title(presenter, wall_now);
  // Counted whether or not the panel is on, so it opens with a rate at hand.
  const std::int64_t machine = pc::machine_ns();
  const double copies = copy_rate_.update(pc::detail::shared().frame_copy_seq.load() / 2, machine);
  if (!sync_due) return;
  last_sync_ns_ = wall_now;
  overlay::SyncSnapshot snapshot;
  if (song_.state) snapshot.song = song_.state();
  snapshot.program = program_;
  snapshot.copies_per_second = copies;
  snapshot.dac = image.dac;
  snapshot.machine_ns = machine;
  snapshot.wall_ns = pc::detail::wall_ns() - started_wall_ns_;
  presenter.show_sync(snapshot);
}

void WatchedWindow::update_title(Presenter& presenter, std::int64_t wall_now) {
  if (last_title_ns_ >= 0 && wall_now - last_title_ns_ < kTitleEveryNs) return;
  last_title_ns_ = wall_now;
  // Which program runs changes only with a process arriving or leaving, which moves the
  // goings-on: while the machine stands still the name is not looked up again.
  const std::uint32_t goings_on = pc::detail::goings_on();
  if (program_.empty() || goings_on != program_goings_on_) {
    program_ = pc::running_program_name(child_);
    program_goings_on_ = goings_on;
  }
  std::optional<int> order, row;
  if (song_.state) {
    const overlay::SongState song = song_.state();
    order = song.seq;
    row = song.pos;
  }
  presenter.set_title(window_title(program_, song_.title, order, row));
}

std::int64_t WatchedWindow::next_title_ns() const {
  return last_title_ns_ < 0 ? pc::detail::wall_ns() : last_title_ns_ + kTitleEveryNs;
}

void WatchedWindow::handle(Presenter& presenter, const PresenterInput& input) {
  for (const WindowAction action : input.host_actions) {
    if (action == WindowAction::kTogglePause) {
      // The machine clock, and with it the music and every program's waits, stand still.
      if (pc::machine_paused()) {
        pc::resume_machine();
      } else {
        pc::pause_machine();
      }
      presenter.set_paused(pc::machine_paused());
      continue;
    }
    const auto song = song_action(action);
    if (!song || !song_.act) continue;  // a program on its own has no song to steer
    if (const auto note = song_.act(*song)) presenter.note(*note);
  }
}

const char* window_keys_help() {
  return kWindowKeysHelp;
}

}  // namespace host
