// Waiting loops that sleep until a few bytes of the shared memory move, not at every change of
// the machine: a picture waiting for the song's order is not woken at each of its ticks.
#pragma once

namespace pc::detail {

// Announcer side (announce_change): wakes every loop whose bytes differ from what it last saw.
void wake_moved_byte_watches();
// Wakes every such loop (a switch-off). Safe in a signal handler.
void wake_all_byte_watches();

}  // namespace pc::detail
