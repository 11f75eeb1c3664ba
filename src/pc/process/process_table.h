// The machine's table of its processes, which the host ends at a switch-off.
#pragma once

#include <sys/types.h>

namespace pc::detail {

// Registers / unregisters this process in the machine's process table; a host that runs no
// program code itself registers with `runs_programs` false.
void register_process(bool runs_programs = true);
void unregister_process();
// A child that has been reaped leaves the table too, whether or not it unregistered (it may have
// crashed or been killed): its pid may soon be another process's.
void forget_process(pid_t pid);
// Frees the table slots of `pid`, leaving its clock seat.
void forget_slots_of(pid_t pid);

}  // namespace pc::detail
