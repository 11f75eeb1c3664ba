// The display connection a window's events arrive on, for a host that sleeps until they do.
#pragma once

struct SDL_Window;

namespace host {

// The connection's file descriptor (X11), or -1 where SDL does not tell it (Wayland).
int display_connection_fd(SDL_Window* window);

}  // namespace host
