// The machine with every program in one process, on one thread: how the browser runs the show
// (a page has no processes), built natively too for its tests.
//
//   pc::one_process::register_program("orbika.exe", &orbika_main);  // each program linked in
//   pc::one_process::create_machine(options, "bramblix");
//   pc::one_process::add_task(stream);      // the player's stream, the host's retraces
//   const auto status = pc::one_process::run_program("rundale.exe");
//
// A program is an entry function. Running a child (dos::exec) calls the child's entry on the
// parent's own stack and returns when it ends: programs nest strictly, as DOS ran them. A
// program's exit unwinds its stack to its entry. Programs are told apart by program ids, not
// pids. The machine object is ordinary memory, and so is the one address space all programs
// share: what a program owns (its private memory, the stand-in's state of it, and the state
// blocks registered below) is put aside while a child runs and given back when the child ends,
// and a child starts with its private memory cleared and those blocks at their first values.
//
// Whatever else the machine does (the player's stream, the host's retraces) is a Task that runs
// while every program waits, at its machine time: on the virtual clock time jumps to the next
// task or program that can go on (the same rule as the process backend's); on the real clock the
// thread sleeps in between (a Sleeper: natively a futex, in the browser the page's event loop).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace pc::one_process {

// ---- Programs ----

using ProgramMain = int (*)(int argc, char** argv);
// Registers a program under its DOS file name (lower case, "orbika.exe"). exec runs it when the
// DOS lookup finds a file of that name in the current directory, as for a program on disk.
void register_program(const std::string& dos_name, ProgramMain main);
bool program_registered(const std::string& dos_name);
// The DOS file names of every program registered (a host without a disk makes their files).
std::vector<std::string> registered_programs();

// A block of bytes that the running program owns (a global of a library that several programs
// link): put aside with the program around a child, and at its first value for every program
// started. Registered before the first program runs.
void register_program_state(void* bytes, std::size_t size);

// The id of the running program (0: none runs; the host), and its DOS file name.
int running_program_id();
std::string running_program_name();

// ---- The machine ----

// Creates the machine in this process's memory; this thread is its host from now on.
void create_machine(const Options& options, const std::string& host_name);
void destroy_machine();

// Runs a program as the host's child, as dos::exec does for a program: its exit status, or no
// value when it cannot be started (no such file, or no such program linked in).
std::optional<int> run_program(const std::string& dos_name);

// ---- Tasks ----

inline constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

class Task {
 public:
  virtual ~Task() = default;
  // The machine time of the next run; kNever while only a change of the machine could bring one
  // (asked again after every run of anything).
  virtual std::int64_t due_ns() const = 0;
  // Whether its deadline moves virtual time (the player's stream) or only follows it (the host's
  // retraces, which run alone, before anything else due at the same moment).
  virtual bool drives() const { return true; }
  // Runs without waiting on the machine.
  virtual void run() = 0;
};
void add_task(Task& task);
void remove_task(Task& task);

// The host's own wait, outside any program (the show's ending): tasks run meanwhile. Returns
// false when the machine was switched off.
bool host_wait_until(std::int64_t machine_ns);

// ---- Real time ----

// How the thread spends wall time while every program waits. sleep_until returns at the wall
// time given or soon after wake(), whichever comes first; wake() may be called from any thread
// and from a signal handler.
class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void sleep_until(std::int64_t wall_ns) = 0;
  virtual void wake() = 0;
};
// Replaces the native sleeper (the browser's sleeps in the page's event loop). nullptr: native.
void set_sleeper(Sleeper* sleeper);
// Something outside the programs happened (a key, a pause from another thread): a sleeping
// machine looks again.
void wake_machine();

// ---- Screen events ----

// Takes each screen event of a machine with a capture directory: the file name
// ("NNNNNN-PROGRAM-EVENT.png"), the 64000 pixels and the DAC as the event found them.
using CaptureSink = std::function<void(const std::string& file_name, const std::uint8_t* pixels,
                                       const std::array<std::uint8_t, 768>& dac)>;
void set_capture_sink(CaptureSink sink);

}  // namespace pc::one_process
