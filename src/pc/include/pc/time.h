// The machine clock: the wall clock times the machine's speed factor, shared by every program of
// the machine (the display, delay and the player all follow it).
#pragma once

#include <cstdint>

namespace pc {

// Virtual nanoseconds since the machine started.
std::int64_t machine_ns();
// The machine's speed factor (--speed N).
double machine_speed();
// Sleep until the machine clock reaches `virtual_ns` (returns at once if it has).
void sleep_until_machine_ns(std::int64_t virtual_ns);

// The busy delay of the run-time library: `ms` milliseconds of machine time, spent asleep.
void delay(std::uint16_t ms);

}  // namespace pc
