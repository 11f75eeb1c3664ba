// The machine: created by the first program started, handed to its children through an
// inherited file descriptor named in the environment, switched off by closing the window,
// Esc in the window, or Ctrl-C, which ends every process of the machine.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace pc {

// Options every program of the machine accepts, handed on to children through the environment.
struct Options {
  bool headless = false;    // no window, no audio device
  double speed = 1.0;       // the machine clock runs this many times faster than the wall clock
  bool unpaced = false;     // whole-frame copies do not wait for the vertical retrace
  std::string capture_dir;  // write a PNG at each screen event into this directory
  bool verbose = false;
};

// Names of the environment variables that carry the machine to children.
inline constexpr const char* kMachineFdVariable = "BRAMBLIX_MACHINE_FD";
inline constexpr const char* kCaptureVariable = "BRAMBLIX_CAPTURE";
inline constexpr const char* kHeapLimitVariable = "BRAMBLIX_HEAP_LIMIT";

// Adds --headless, --speed, --unpaced, --capture and --verbose to a command line.
void add_machine_options(CLI::App& app, Options& options);

// What a program asks of the machine when it starts.
struct ProgramSetup {
  std::uint32_t heap_bytes = 0;  // 0: all of conventional memory above the program
  bool text_only = false;        // never shows anything in a window (the loader)
  std::string help;              // one line on what the program is, for --help
};

// The first thing every program's main does. With a machine in the environment, the program
// joins it (its own command line is not read: children get an empty one). Otherwise it reads
// the machine options from its command line and creates a private machine, which this program
// presents itself (a window unless headless or text_only) until it ends.
void boot(int argc, char** argv, const ProgramSetup& setup);

const Options& options();
// The lower-case name of this program without ".exe" (for capture file names).
const std::string& program_name();
bool verbose();

// --- for the process that creates a machine (the player, or a program run on its own) ---

// Creates a machine owned by this process and joins it as a program named `name`.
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

// Whether the machine has been switched off (programs leave at once when it is).
bool switched_off();
// Switches the machine off: every program of it ends within a second.
void switch_off();

// --- for tests ---
namespace test {
// An in-process machine without a host or window: the memory, ports, BIOS and clock work as in a
// program. Replaces any machine this process had.
void start_machine(const Options& options = {.headless = true});
void stop_machine();
}  // namespace test

}  // namespace pc
