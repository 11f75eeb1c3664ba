// The host's side of watching the show in the window: the title, the sync overlay's snapshot,
// and the window's keys that reach the song or the machine.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "host/host.h"
#include "sync_view.h"
#include "window/presenter.h"

namespace host {

class WatchedWindow {
 public:
  // `child` is the machine's first program; `song` may be empty (a program on its own).
  // Made when the machine starts: the overlay's wall clock counts from then.
  WatchedWindow(pid_t child, SongFace song);

  // Before the image is shown: the title a few times a second, and the overlay's values while
  // it is on (the image gives its DAC).
  void before_show(Presenter& presenter, const media::ScreenImage& image, std::int64_t wall_now);
  // The title (the program, the song's order and row), when a few times a second it is due.
  void update_title(Presenter& presenter, std::int64_t wall_now);
  // When (wall time) the title is next due: a host asleep wakes for it.
  std::int64_t next_title_ns() const;
  // The keys the presenter left to the host.
  void handle(Presenter& presenter, const PresenterInput& input);

 private:
  pid_t child_;
  SongFace song_;
  std::int64_t started_wall_ns_;
  std::int64_t last_title_ns_ = -1;
  std::int64_t last_sync_ns_ = -1;
  std::string program_;
  std::uint32_t program_goings_on_ = 0;  // the goings-on count when program_ was looked up
  CopyRate copy_rate_;
};

}  // namespace host
