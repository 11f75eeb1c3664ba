// The display connection a window's events arrive on, for a host that sleeps until they do; and
// what happens when it breaks.
#pragma once

struct SDL_Window;

namespace host {

// The connection's file descriptor (X11), or -1 where SDL does not tell it (Wayland).
int display_connection_fd(SDL_Window* window);

// Calls `lost` with the display's name when the connection to the X display breaks (the server
// ended, the session logged out), instead of Xlib's own line and exit, which would end the
// process from under its threads. `lost` must not return: Xlib cannot go on.
void on_display_lost(void (*lost)(const char* display_name));

}  // namespace host
