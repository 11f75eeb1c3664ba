// The terminal's input mode and colours, restored on every way out of the program.
#pragma once

namespace pc::detail {

struct SharedMachine;

// Unbuffered input without echo (for the key poll), and back.
void enter_raw_input();
void leave_raw_input();
// After a child program has ended: unbuffered input again if this program had it (the child
// put the terminal back as it was at the start).
void reassert_raw_input();
// Colours were written: the exit resets them.
void note_colours_used();
// Puts back the input mode and the colours; async-signal-safe.
void restore_terminal();

// Notes the terminal's mode in a machine being created.
void record_terminal_at_start(SharedMachine& machine);
// The host, once every program has ended: the terminal as it was when the machine started, even
// if a program that changed it was killed.
void restore_terminal_at_start();

}  // namespace pc::detail
