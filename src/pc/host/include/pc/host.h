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

namespace pc {

// Creates a machine owned by this process and joins it as a program named `name`. With a
// capture directory, this process writes the capture of every program of the machine.
void create_machine(const Options& options, const std::string& name);
// Starts the program found by the DOS lookup as a child of the machine, without waiting.
std::optional<pid_t> spawn_program(const std::string& dos_name);

// Called once per virtual frame on the host's main thread while it presents.
struct HostHooks {
  std::function<void()> on_frame;
};
// Presents the machine (window, or none when headless) until `child` ends or the machine is
// switched off; then ends every process of the machine. Returns the child's exit status
// (128 + signal number when a signal ended it; 130 after a switch-off).
int host_until_exit(pid_t child, const HostHooks& hooks = {});

// When a program started on its own has handed itself to this host (pc::boot), runs it as the
// only program of a new machine, with the command line given, and returns its exit status.
// Otherwise returns no value and does nothing.
std::optional<int> host_program_if_asked(int argc, char** argv);

// The display as a recording takes it, on the host's main thread: 320 x 200 colour indices and
// the DAC's 256 triples of 6-bit values, never a half-copied frame; all black in a text mode.
void grab_display(std::uint8_t* pixels, std::uint8_t* dac);

}  // namespace pc
