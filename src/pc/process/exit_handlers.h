// Every way out of a program (normal exit, exit(), the signals that end it) puts the terminal
// back and leaves the machine's process table.
#pragma once

namespace pc::detail {

void install_exit_handlers();
// Installs `handler` for `sig`, unless the program was started with it ignored.
void catch_unless_ignored(int sig, void (*handler)(int));

}  // namespace pc::detail
