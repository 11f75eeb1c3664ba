// What the process that owns a machine (the host, and the player's stream on a thread of it)
// uses of the machine clock: pausing it, seats on the virtual clock for its own threads, and
// waiting on the machine's change word.
#pragma once

#include <cstdint>

namespace pc {

// Pausing: the machine clock stands still, and every wait of every program with it; after
// resuming, each wait ends where it would have in machine time.
void pause_machine();
void resume_machine();
bool machine_paused();

// A thread of the owning process that waits on the machine clock (the player's stream) takes
// part in the virtual clock: the thread that starts it reserves its seat, so time cannot move
// before it runs, and the thread takes it, and leaves it when it ends. Options::virtual_clock,
// given when the machine is created, selects the virtual clock.
int reserve_clock_seat();
void take_clock_seat(int seat);
void leave_clock_seat();
// On the virtual clock, sleeps with time standing until every other thread and program of the
// machine waits: what they do at this moment comes before what this thread does next. At once
// on the real clock. False when the change word is no longer `seen` first, or once the machine
// is switched off.
bool wait_behind_others(std::uint32_t seen);
// The machine's change word as it is now, for wait_for_machine.
std::uint32_t machine_change();
// Sleeps until the machine clock reaches `until` or the change word is no longer `seen`
// (announce_change); false once the machine is switched off.
bool wait_for_machine(std::int64_t until, std::uint32_t seen);
// Sleeps until the change word is no longer `seen` or `wall_ns` of wall time have passed,
// whatever the machine clock does (for a sound device, which plays in wall time); false once
// the machine is switched off. On the real clock only.
bool wait_for_change(std::uint32_t seen, std::int64_t wall_ns);

}  // namespace pc
