/*
 * Fetches a one by one image of the window from the X server, through the native handles SDL
 * holds.
 */
#include "shown_pixel.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::uint32_t shown_pixel(SDL_Window* window, int x, int y) {
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct's layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0xDEAD;
  XImage* image =
      XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0xDEAD;
  const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}
