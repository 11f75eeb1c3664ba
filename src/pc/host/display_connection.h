// The display connection a window's events arrive on, for a host that sleeps until they do.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace pc {

// The connection's file descriptor (X11), or -1 where SDL does not tell it (Wayland).
int display_connection_fd(SDL_Window* window);

// Sleeps until one of the descriptors is readable (one given as -1 is left out) or `timeout_ns`
// of wall time has passed.
enum class Readable { kNeither, kFirst, kSecond };
Readable wait_readable(int fd1, int fd2, std::int64_t timeout_ns);

}  // namespace pc
