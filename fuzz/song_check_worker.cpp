#include "song_check_worker.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "song_check_child.h"

namespace fuzz {

namespace {

// Songs larger than this are not sent; the fuzzer's inputs are far smaller.
constexpr std::uint32_t kLargestSong = 64u << 20;
// How the child ends when its parent breaks off (never a verdict of 0, playable).
constexpr int kBrokenOff = 2;

bool read_all(int fd, void* to, std::size_t size) {
  auto* at = static_cast<std::uint8_t*>(to);
  while (size > 0) {
    const ssize_t got = read(fd, at, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// The parent sends without SIGPIPE should the child be gone; the child may only write().
bool write_all(int fd, const void* from, std::size_t size, bool sending) {
  const auto* at = static_cast<const std::uint8_t*>(from);
  while (size > 0) {
    const ssize_t put = sending ? send(fd, at, size, MSG_NOSIGNAL) : write(fd, at, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    at += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// The child's answer: 0 (played) or 1 (not loaded), then the reason's length and its bytes.
struct Answer {
  std::uint32_t loaded_not = 0;
  std::uint32_t why_size = 0;
};

rlim_t cpu_seconds_used() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<rlim_t>(t.tv_sec) + 1;
}

// Song after song: each gets the one-song child's CPU limit, counted from its start.
[[noreturn]] void serve(int fd, int rate, bool stereo) {
  bramblix::limit_check_child(bramblix::kCheckCpuSeconds, RLIM_INFINITY);
  if (!bramblix::enter_check_sandbox(fd, fd)) _exit(3);
  std::vector<std::uint8_t> song;
  for (;;) {
    std::uint32_t size = 0;
    if (!read_all(fd, &size, sizeof size) || size > kLargestSong) _exit(kBrokenOff);
    song.resize(size);
    if (!read_all(fd, song.data(), size)) _exit(kBrokenOff);
    const rlimit cpu{cpu_seconds_used() + bramblix::kCheckCpuSeconds, RLIM_INFINITY};
    setrlimit(RLIMIT_CPU, &cpu);
    std::string why;
    const bool loaded = bramblix::rehearse_song(song, rate, stereo, why);
    const Answer answer{loaded ? 0u : 1u, static_cast<std::uint32_t>(loaded ? 0 : why.size())};
    if (!write_all(fd, &answer, sizeof answer, false) ||
        !write_all(fd, why.data(), answer.why_size, false)) {
      _exit(kBrokenOff);
    }
  }
}

// Hands a checking child's socket and pid to the fuzzer (pid -1 and no socket: none started).
void hand_over(int control, int socket, pid_t child) {
  std::int32_t pid = child;
  iovec data{&pid, sizeof pid};
  alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  if (child >= 0) {
    message.msg_control = space;
    message.msg_controllen = sizeof space;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &socket, sizeof socket);
  }
  while (sendmsg(control, &message, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

std::pair<pid_t, int> receive_checker(int control) {
  std::int32_t pid = -1;
  iovec data{&pid, sizeof pid};
  alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = space;
  message.msg_controllen = sizeof space;
  ssize_t got = 0;
  while ((got = recvmsg(control, &message, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
  }
  const cmsghdr* c = got == sizeof pid ? CMSG_FIRSTHDR(&message) : nullptr;
  if (c == nullptr || c->cmsg_type != SCM_RIGHTS || pid < 0) return {-1, -1};
  int socket = -1;
  std::memcpy(&socket, CMSG_DATA(c), sizeof socket);
  return {pid, socket};
}

// The checking children are forked from this small process, itself forked once and early:
// forking the fuzzer, large with its sanitizer's memory, costs far more, and every page the
// fuzzer writes after a fork is copied. Commands: S (start a child, hand over its socket),
// W (wait for it to end), K (kill it, then wait); W and K answer its wait status.
[[noreturn]] void spawn_checkers(int control, int rate, bool stereo) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  pid_t child = -1;
  for (;;) {
    char command = 0;
    if (!read_all(control, &command, 1)) _exit(0);
    if (command == 'S') {
      int pair[2] = {-1, -1};
      const bool paired = socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0;
      child = paired ? fork() : -1;
      if (child == 0) {
        close(control);
        close(pair[0]);
        serve(pair[1], rate, stereo);
      }
      hand_over(control, pair[0], child);
      if (paired) {
        close(pair[0]);
        close(pair[1]);
      }
      continue;
    }
    if (command == 'K') kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!write_all(control, &status, sizeof status, false)) _exit(0);
  }
}

}  // namespace

bool SongCheckWorker::start() {
  if (spawner_ < 0) {
    int control[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control) != 0) return false;
    const pid_t spawner = fork();
    if (spawner < 0) {
      close(control[0]);
      close(control[1]);
      return false;
    }
    if (spawner == 0) {
      close(control[0]);
      spawn_checkers(control[1], rate_, stereo_);
    }
    close(control[1]);
    spawner_ = control[0];
    spawner_pid_ = spawner;
  }
  const char command = 'S';
  if (write_all(spawner_, &command, 1, true)) {
    std::tie(child_, socket_) = receive_checker(spawner_);
  }
  if (child_ >= 0) return true;
  drop_spawner();
  errno = ECHILD;
  return false;
}

void SongCheckWorker::drop_spawner() {
  if (spawner_ < 0) return;
  close(spawner_);
  spawner_ = -1;
  while (waitpid(spawner_pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  spawner_pid_ = -1;
}

bramblix::SongPreflight SongCheckWorker::stop(bool late, const std::string& why) {
  if (child_ < 0) return {false, "cannot check it: no checking child"};
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
  child_ = -1;
  const char command = late ? 'K' : 'W';
  int status = 0;
  if (!write_all(spawner_, &command, 1, true) || !read_all(spawner_, &status, sizeof status)) {
    drop_spawner();
    return {false, "cannot check it: the checking child's end was not seen"};
  }
  return bramblix::verdict_of_child(status, late, why);
}

bramblix::SongPreflight SongCheckWorker::check(std::span<const std::uint8_t> file) {
  if (bramblix::SongPreflight format = bramblix::check_song_format(file); !format.playable) {
    return format;
  }
  if (file.size() > kLargestSong) return {false, "too large for the fuzzer's check"};
  const auto size = static_cast<std::uint32_t>(file.size());
  // A child found dead before it took the song: one more try with a fresh one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (child_ < 0 && !start()) return {false, std::string("cannot check it: ") + strerror(errno)};
    if (write_all(socket_, &size, sizeof size, true) &&
        write_all(socket_, file.data(), size, true)) {
      break;
    }
    stop();
  }
  if (child_ < 0) return {false, "cannot check it: the checking child does not take songs"};

  // The answer, or the child's end; past the time limit the child is stopped.
  const auto deadline = std::chrono::steady_clock::now() + bramblix::kCheckWallLimit;
  std::vector<std::uint8_t> got;
  std::size_t wanted = sizeof(Answer);
  Answer answer{};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return stop(true);
    pollfd p{socket_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready <= 0) continue;
    std::uint8_t buffer[256];
    const ssize_t n = read(socket_, buffer, std::min(sizeof buffer, wanted - got.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return stop();  // the child died on this song
    got.insert(got.end(), buffer, buffer + n);
    if (got.size() < wanted) continue;
    if (wanted == sizeof(Answer)) {
      std::memcpy(&answer, got.data(), sizeof answer);
      wanted += answer.why_size;
      if (got.size() < wanted) continue;
    }
    break;
  }
  // Read as the one-song child's exit status and reason would be.
  const std::string why(got.begin() + sizeof(Answer), got.end());
  return bramblix::verdict_of_child(W_EXITCODE(answer.loaded_not == 0 ? 0 : 1, 0), false, why);
}

}  // namespace fuzz
