// What the process that creates a machine uses: the player, or the host mode that runs a program
// started on its own. Presents the machine in a window, writes its capture, and supervises its
// programs.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "pc/machine.h"
#include "sync/dvt_info.h"

namespace pc {

// The first thing the host's main does: opens whichever of descriptors 0-2 is closed on
// /dev/null, and refuses (false, after one line) when this process is itself a program of a
// machine: a player under a player.
bool host_may_start();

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
  // Called on the host's main thread at each frame start of the display (the moment the beam
  // returns to the top), with its machine time, while it presents: on the virtual clock at every
  // one time passes through.
  std::function<void(std::int64_t frame_ns)> on_frame;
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

// The machine clock for the host. Options::virtual_clock, given to create_machine, selects the
// virtual clock (time jumps whenever every thread of the machine waits).
//
// Pausing: the machine clock stands still, and every wait of every program with it; after
// resuming, each wait ends where it would have in machine time.
void pause_machine();
void resume_machine();
bool machine_paused();

// A thread of the host process that waits on the machine clock (the player's stream) takes part
// in the virtual clock: the thread that starts it reserves its seat, so time cannot move before
// it runs, and the thread takes it, and leaves it when it ends.
int reserve_clock_seat();
void take_clock_seat(int seat);
void leave_clock_seat();
// The machine's change word as it is now, for wait_for_machine.
std::uint32_t machine_change();
// Sleeps until the machine clock reaches `until` or the change word is no longer `seen`
// (announce_change); false once the machine is switched off.
bool wait_for_machine(std::int64_t until, std::uint32_t seen);

// When a program started on its own has handed itself to this host (pc::boot), runs it as the
// only program of a new machine, with the command line given, and returns its exit status.
// Otherwise returns no value and does nothing.
std::optional<int> host_program_if_asked(int argc, char** argv);

// The display as a recording takes it, on the host's main thread: 320 x 200 colour indices and
// the DAC's 256 triples of 6-bit values, never a half-copied frame; all black in a text mode.
void grab_display(std::uint8_t* pixels, std::uint8_t* dac);

}  // namespace pc
