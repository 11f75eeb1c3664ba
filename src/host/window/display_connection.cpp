// Apart from the presenter, since SDL's window-system header brings in all of Xlib's names.
#include "display_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <unistd.h>

namespace host {

namespace {

void (*g_display_lost)(const char*) = nullptr;

int display_broke(Display* display) {
  const char* name = display != nullptr ? DisplayString(display) : nullptr;
  if (g_display_lost != nullptr) g_display_lost(name != nullptr ? name : "");
  _exit(1);  // only if the handler did return
}

}  // namespace

void on_display_lost(void (*lost)(const char* display_name)) {
  g_display_lost = lost;
  // One handler for every connection of the process, SDL's included (it loads the same Xlib).
  XSetIOErrorHandler(display_broke);
}

int display_connection_fd(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
    return ConnectionNumber(info.info.x11.display);
  }
#endif
  return -1;
}

}  // namespace host
