// Whether a window manager looks after the window: full screen is a request to it, and without
// one nobody resizes the window.
#pragma once

struct SDL_Window;

namespace host {

// True on Wayland (the compositor places windows) and on an X server whose root window names a
// window manager (_NET_SUPPORTING_WM_CHECK); false on a bare X server.
bool window_manager_present(SDL_Window* window);

}  // namespace host
