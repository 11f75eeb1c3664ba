// The host: the process that creates a machine and owns it (the player, or the host mode that
// runs a program started on its own). It supervises the machine's programs, writes their
// capture, and samples the display at each frame for the window and for a frame sink.
//
// Use:
//   if (!host::may_start()) return 1;
//   host::create_machine(options, "bramblix");
//   const auto child = host::spawn_program("RUNDALE.EXE");
//   host::Hooks hooks;              // a frame sink, the song's face, the ending
//   return host::run_until_exit(*child, hooks);
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/keys_help.h"
#include "media/screen_image.h"
#include "overlay/sync_overlay.h"
#include "pc/machine.h"

namespace host {

// The first thing the host's main does: opens whichever of descriptors 0-2 is closed on
// /dev/null, and refuses (false, after one line) when this process is itself a program of a
// machine: a player under a player.
bool may_start();

// Creates a machine owned by this process and joins it as a program named `name`. With a
// capture directory, this process writes the capture of every program of the machine.
void create_machine(const pc::Options& options, const std::string& name);
// Makes the capture directory `directory` (and its parents) when it is not there and sees that
// files can be written into it; false with the reason in `why` when not.
bool capture_directory_ready(const std::string& directory, std::string& why);
// Starts the program found by the DOS lookup as a child of the machine, without waiting.
std::optional<pid_t> spawn_program(const std::string& dos_name);

// The window's keys that reach the song.
enum class SongAction {
  kVolumeUp,
  kVolumeDown,
  kToggleMute,
  kNextOrder,
  kPreviousOrder,
  kNextPart,  // the order the next part of the show starts at
  kPreviousPart,
};

// What the application lets the window show of its song and do to it. Empty: a program on its
// own, without a song.
struct SongFace {
  // The song now, for the title (order and row) and the sync overlay.
  std::function<overlay::SongState()> state;
  // A song key pressed in the window; the note it shows over the picture, if any.
  std::function<std::optional<std::string>(SongAction)> act;
  // The song's own title, for the window's title after the program ("astrell calling").
  std::string title;
};

struct Hooks {
  // A frame sink: called on the host's main thread at each frame start of the display (the
  // moment the beam returns to the top) with its machine time and the display as it shows that
  // frame (never half-copied); on the virtual clock at every one time passes through. Returning
  // false switches the machine off.
  std::function<bool(std::int64_t frame_ns, const media::ScreenImage& image)> on_frame;
  SongFace song;
  // When the child has ended by itself: begin_ending is called once (told whether a window shows
  // the machine), and the window keeps the last screen (and takes its keys) until ending_done
  // says the ending is over.
  std::function<void(bool window_shown)> begin_ending;
  std::function<bool()> ending_done;
};
// Presents the machine (window, or none when headless) until `child` ends (and the ending is
// over) or the machine is switched off; then ends every process of the machine. Returns the
// child's exit status: 0 when the window was closed or Esc pressed, 128 + signal number when a
// signal ended it, 130 after any other switch-off.
int run_until_exit(pid_t child, const Hooks& hooks = {});

// When a program started on its own has handed itself to this host (pc::boot), runs it as the
// only program of a new machine, with the command line given, and returns its exit status.
// Otherwise returns no value and does nothing.
std::optional<int> program_if_asked(int argc, char** argv);

}  // namespace host
