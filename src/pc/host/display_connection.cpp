// Apart from the presenter, since SDL's window-system header brings in all of Xlib's names.
#include "display_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <ctime>

namespace pc {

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

Readable wait_readable(int fd1, int fd2, std::int64_t timeout_ns) {
  pollfd fds[2] = {{fd1, POLLIN, 0}, {fd2, POLLIN, 0}};
  const std::int64_t ns = std::max<std::int64_t>(timeout_ns, 0);
  const timespec timeout{static_cast<time_t>(ns / 1'000'000'000),
                         static_cast<long>(ns % 1'000'000'000)};
  // An interrupted wait (a signal: perhaps the switch-off) counts as the second.
  if (ppoll(fds, 2, &timeout, nullptr) == 0) return Readable::kNeither;
  return fds[0].revents != 0 && fds[1].revents == 0 ? Readable::kFirst : Readable::kSecond;
}

}  // namespace pc
