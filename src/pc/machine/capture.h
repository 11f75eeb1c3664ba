// The capture, on the side of the program that causes a screen event.
#pragma once

namespace pc::detail {

// A screen event ("copy", "dac", "leave"): with a capture directory, the screen and the DAC go
// to the host of the machine, which writes them as the next numbered PNG. Returns once the host has
// taken them.
void capture_event(const char* event);

}  // namespace pc::detail
