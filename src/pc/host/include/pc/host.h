// What the process that creates a machine uses: the player, or the host mode that runs a program
// started on its own. Presents the machine in a window, writes its capture, and supervises its
// programs.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "pc/machine.h"
#include "sync/dvt_info.h"

namespace pc {

// Creates a machine owned by this process and joins it as a program named `name`. With a
// capture directory, this process writes the capture of every program of the machine.
void create_machine(const Options& options, const std::string& name);
// Starts the program found by the DOS lookup as a child of the machine, without waiting.
std::optional<pid_t> spawn_program(const std::string& dos_name);

// The song the resident player plays, as the window shows and steers it: its record (the sync
// overlay, the title, the volume and jump keys) and what it heard last.
struct SongLink {
  TDVTInfo* record = nullptr;  // none: a program on its own, without a song
  std::function<int()> heard_speed;
  std::function<int()> heard_tempo;
};

struct HostHooks {
  // Called once per virtual frame on the host's main thread while it presents.
  std::function<void()> on_frame;
  SongLink song;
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
int host_until_exit(pid_t child, const HostHooks& hooks = {});

// The window's keys, a line each, for --help.
const char* window_keys_help();

// When a program started on its own has handed itself to this host (pc::boot), runs it as the
// only program of a new machine, with the command line given, and returns its exit status.
// Otherwise returns no value and does nothing.
std::optional<int> host_program_if_asked(int argc, char** argv);

}  // namespace pc
