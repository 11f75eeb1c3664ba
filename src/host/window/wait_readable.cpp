/*
 * Waits in ppoll on two descriptors and tells which one to serve.
 */
#include "wait_readable.h"

#include <poll.h>

#include <algorithm>
#include <ctime>

namespace host {

Readable wait_readable(int fd1, int fd2, std::int64_t timeout_ns) {
  pollfd fds[2] = {{fd1, POLLIN, 0}, {fd2, POLLIN, 0}};
  const std::int64_t ns = std::max<std::int64_t>(timeout_ns, 0);
  const timespec timeout{static_cast<time_t>(ns / 1'000'000'000),
                         static_cast<long>(ns % 1'000'000'000)};
  if (ppoll(fds, 2, &timeout, nullptr) == 0) return Readable::kNeither;
  // The first is reported when it alone has events; with both ready, or after a failed ppoll, the
  // answer is the second.
  return fds[0].revents != 0 && fds[1].revents == 0 ? Readable::kFirst : Readable::kSecond;
}

}  // namespace host
