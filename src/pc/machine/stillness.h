// Whether the machine's programs stand still. Programs write video memory directly, so nothing
// says when the screen changed; but a program that waits (idle, a delay, the retrace, a child it
// started) writes nothing meanwhile. So once the host has shown the screen while every program
// waited, it may sleep until one of them goes on.
#pragma once

#include <cstdint>

namespace pc::detail {

// Program side: the calling thread waits, and writes nothing, for the lifetime of the object.
// Nested waits count once. On leaving, a host asleep on the machine is woken.
class StillWhileWaiting {
 public:
  StillWhileWaiting();
  ~StillWhileWaiting();
  StillWhileWaiting(const StillWhileWaiting&) = delete;
  StillWhileWaiting& operator=(const StillWhileWaiting&) = delete;
};

// The process table: this process took slot `slot` (running program code: `runs`), or left it.
void join_stillness(int slot, bool runs);
void leave_stillness(int slot);

// Something went on (a process arrived or left, a program stopped waiting, a switch-off): the
// count moves, and a sleeping host is woken.
void note_going_on();

// Host side: the count of goings-on so far, and whether every process but this one waits now.
std::uint32_t goings_on();
bool programs_still();

// Host side, around its sleep: between the two, anything that goes on rings the bell.
// `fall_asleep` returns false (and the host stays awake) when something went on since `since`.
bool fall_asleep(std::uint32_t since);
void wake_up();

}  // namespace pc::detail
