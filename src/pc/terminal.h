// The terminal's input mode and colours, restored on every way out of the program.
#pragma once

namespace pc::detail {

// Unbuffered input without echo (for the key poll), and back.
void enter_raw_input();
void leave_raw_input();
// Colours were written: the exit resets them.
void note_colours_used();

}  // namespace pc::detail
