// The machine: created by the first program started, handed to its children through an
// inherited file descriptor named in the environment, switched off by closing the window,
// Esc in the window, or Ctrl-C, which ends every process of the machine.
#pragma once

#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace pc {

// Options every program of the machine accepts, handed on to children through the environment.
struct Options {
  bool headless = false;  // no window, no audio device
  double speed = 1.0;     // the machine clock runs this many times faster than the wall clock
  // --speed max: the virtual clock, time jumps whenever every thread of the machine waits (the
  // same frames and ticks on every run, as fast as the host can); implies headless.
  bool virtual_clock = false;
  bool unpaced = false;     // whole-frame copies do not wait for the vertical retrace
  std::string capture_dir;  // write a PNG at each screen event into this directory
  bool verbose = false;
  // The window, for the process that presents the machine only.
  bool full_screen = false;
  int window_width = 1280;
  int window_height = 960;
  std::string screenshot_dir;  // where F12 writes; empty: captures/ in the current directory
  bool sync_overlay = false;   // the sync overlay shown from the start
};

// Reads "WxH" for a window, in decimal (each at least the picture's 320 x 200); returns what it
// takes when `text` is not such a size (the end of a sentence "... takes "), or nothing (empty)
// with the size set.
std::string parse_window_size(const std::string& text, int& width, int& height);

// Which options mean something for a program: one that never shows a window nor writes a
// capture (the loader) takes only --speed and --verbose.
enum class OptionSet { kWindowed, kTextOnly };
// Adds --speed and --verbose to a command line and, for a windowed program, --headless,
// --unpaced, --capture, --fullscreen and --window.
void add_machine_options(CLI::App& app, Options& options, OptionSet set = OptionSet::kWindowed);

// What a program asks of the machine when it starts.
struct ProgramSetup {
  std::uint32_t heap_bytes = 0;  // 0: all of conventional memory above the program
  bool text_only = false;        // never shows anything in a window (the loader)
  std::string help;              // one line on what the program is, for --help
};

// The first thing every program's main does. With a machine in the environment, the program
// joins it (its own command line is not read: children get an empty one). Otherwise it reads
// the machine options from its command line; when it is to show a window (not headless, not
// text_only, a display there) or to write a capture, the host program `bramblix` beside it takes
// its place and runs it as the only program of a new machine. Otherwise it creates a private
// machine that nobody presents.
void boot(int argc, char** argv, const ProgramSetup& setup);

const Options& options();
// The lower-case name of this program without ".exe" (for capture file names).
const std::string& program_name();
bool verbose();

// Whether the machine has been switched off (programs leave at once when it is).
bool switched_off();
// Switches the machine off: every program of it ends within a second.
void switch_off();

}  // namespace pc
