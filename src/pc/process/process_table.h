// The machine's table of its processes, which the host ends at a switch-off.
#pragma once

#include <sys/types.h>

namespace pc::detail {

// Registers / unregisters this process in the machine's process table.
void register_process();
void unregister_process();
// A child that has been reaped leaves the table too, whether or not it unregistered (it may have
// crashed or been killed): its pid may soon be another process's.
void forget_process(pid_t pid);

}  // namespace pc::detail
