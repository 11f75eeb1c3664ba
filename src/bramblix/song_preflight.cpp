// The song's pre-flight: its rehearsal in a throw-away sandboxed child with a time limit.
#include "song_preflight.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include "song_check_child.h"

namespace bramblix {

namespace {

// Ends the child with status 0 when the rehearsal ran through, 1 when the song would not load (the
// reason goes through the pipe), and 3 when the sandbox could not be entered. _exit skips the exit
// handlers and stdio buffers copied from the parent, which must not run or be flushed twice.
[[noreturn]] void run_child(std::span<const std::uint8_t> file, int rate, bool stereo,
                            int answer_fd) {
  limit_check_child(kCheckCpuSeconds, kCheckCpuSeconds);
  if (!enter_check_sandbox(answer_fd)) _exit(3);
  std::string why;
  const bool loaded = rehearse_song(file, rate, stereo, why);
  if (!loaded) {
    const ssize_t written = write(answer_fd, why.data(), why.size());
    static_cast<void>(written);
  }
  _exit(loaded ? 0 : 1);
}

}  // namespace

SongPreflight preflight_song(std::span<const std::uint8_t> file, int rate, bool stereo) {
  if (SongPreflight format = check_song_format(file); !format.playable) return format;
  int answer[2];
  if (pipe2(answer, O_CLOEXEC) != 0) {
    return {false, std::string("cannot check it: ") + std::strerror(errno)};
  }
  const pid_t child = fork();
  if (child < 0) {
    // close may overwrite errno, so the error of fork is kept first.
    const int error = errno;
    close(answer[0]);
    close(answer[1]);
    return {false, std::string("cannot check it: ") + std::strerror(error)};
  }
  if (child == 0) {
    close(answer[0]);
    run_child(file, rate, stereo, answer[1]);
  }
  // The parent's own write end must go, or read would never report the end of the answer and a
  // finished child would be waited for until the time limit.
  close(answer[1]);

  // The answer ends when the child does; past the time limit the child is stopped.
  std::string why;
  const auto deadline = std::chrono::steady_clock::now() + kCheckWallLimit;
  bool late = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      late = true;
      break;
    }
    pollfd p{answer[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[256];
    const ssize_t got = read(answer[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Past 1024 bytes the answer is still read but dropped, so the child never blocks on a full
    // pipe; 1023 bytes held plus a read of 256 make 1279 at most.
    if (why.size() < 1024) why.append(buffer, static_cast<std::size_t>(got));
  }
  close(answer[0]);
  // The child is not reaped yet, so its process number cannot have passed to another process.
  if (late) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return verdict_of_child(status, late, why);
}

}  // namespace bramblix
