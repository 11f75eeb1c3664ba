// This process's view of its machine: the shared memory object created here or inherited from
// the parent, mapped as the state block and the address space.
#pragma once

#include <sys/types.h>

#include <string>

#include "machine/clock.h"
#include "machine/devices.h"
#include "machine/shared_machine.h"
#include "pc/machine.h"

namespace pc::detail {

// Names of the environment variables that carry the machine to children.
inline constexpr const char* kMachineFdVariable = "BRAMBLIX_MACHINE_FD";
inline constexpr const char* kCaptureVariable = "BRAMBLIX_CAPTURE";
inline constexpr const char* kHeapLimitVariable = "BRAMBLIX_HEAP_LIMIT";
// The pid of the process that spawned this program (set for that child alone): a program whose
// parent is gone by the time it asks for the parent-death signal would never get it.
inline constexpr const char* kParentVariable = "BRAMBLIX_PARENT_PID";

// What a process finds when it has no machine: a block that reads as a machine in text mode
// with nothing installed, no program in its table and no capture served.
SharedMachine& unplugged_machine();

struct ProcessMachine {
  int fd = -1;
  SharedMachine* shared = &unplugged_machine();
  Devices* devices = &no_devices();
  const MachineClock* clock = &stopped_clock();
  bool owner = false;  // this process created the machine
  pid_t parent = 0;    // the process that started this program of the machine (0: none)
  Options options;
  std::string program_name = "program";
};

ProcessMachine& machine();
inline SharedMachine& shared() {
  return *machine().shared;
}
// Whether this process has a machine (only its start and end need to know).
bool machine_up();

// Who a machine created here is for: its children too (the host's machine), or, if the host
// cannot give it a memory object (a file-size limit), this process alone (a program on its own,
// whose children then start machines of their own).
enum class Sharing { kWithChildren, kPrivateIfNeedBe };
// Creates a new machine object owned by this process and maps it.
void create_shared(const Options& options, Sharing sharing = Sharing::kWithChildren);
// Maps the machine object a parent handed on in the descriptor `fd_text` names (the value of
// kMachineFdVariable). Anything but a machine of this build there is refused in one line
// naming the variable, with status 70.
void attach_shared(const char* fd_text);
// Publishes the machine in the environment, so every child of this process joins it.
void publish_machine();
// Unmaps the machine, if there is one (a test machine that stops).
void close_machine();

// One line naming the program and what failed (with the host's reason), then exit 70.
[[noreturn]] void fail(const std::string& what);

}  // namespace pc::detail
