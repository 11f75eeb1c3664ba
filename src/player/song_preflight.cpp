#include "song_preflight.h"

#include <fcntl.h>
#include <poll.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <set>
#include <utility>

#include "mod_markers.h"
#include "song.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRAMBLIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRAMBLIX_ASAN 1
#endif
#endif

namespace player {

namespace {

// The default song takes a few hundredths of a second; these only stop a library that loops.
constexpr int kCpuSeconds = 10;
constexpr auto kWallLimit = std::chrono::seconds(30);
// Ticks played from the start at most (about 33 minutes of a song at 50 ticks a second), and
// rows played without reaching one not heard before, after which the song has looped.
constexpr int kTickBudget = 100000;
constexpr int kRowsWithoutNewOnes = 256;
// After each jump: the rows played on before the next jump.
constexpr int kRowsAfterJump = 2;
constexpr int kTicksAfterJumpAtMost = 64;
constexpr int kRowsAfterLastRow = 2 * 64;
constexpr int kTicksPerRowAtMost = 32;

// Plays from the song's current position until `rows` new rows have started or `ticks` ticks.
void play_rows(Song& song, int rows, int ticks) {
  int last_row = -1;
  int last_order = -1;
  for (int t = 0; t < ticks && rows > 0; ++t) {
    const Song::Tick tick = song.render_tick();
    if (tick.row != last_row || tick.order != last_order) {
      if (last_row >= 0) --rows;
      last_row = tick.row;
      last_order = tick.order;
    }
  }
}

void play_from_start(Song& song) {
  std::set<std::pair<int, int>> heard;
  int rows_without_new = 0;
  std::pair<int, int> current{-1, -1};
  for (int t = 0; t < kTickBudget && rows_without_new < kRowsWithoutNewOnes; ++t) {
    const Song::Tick tick = song.render_tick();
    const std::pair<int, int> at{tick.order, tick.row};
    if (at == current) continue;
    current = at;
    rows_without_new = heard.insert(at).second ? 0 : rows_without_new + 1;
  }
}

// What the child may do once the song's bytes are in memory: manage memory, write its answer
// into `answer_fd`, take signals and end. Anything else ends it at once.
bool enter_sandbox(int answer_fd) {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
  if (filter == nullptr) return false;
  bool ok = true;
  for (int call :
       {SCMP_SYS(brk), SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(mprotect),
        SCMP_SYS(madvise), SCMP_SYS(futex), SCMP_SYS(exit), SCMP_SYS(exit_group),
        SCMP_SYS(rt_sigreturn), SCMP_SYS(rt_sigprocmask), SCMP_SYS(clock_gettime), SCMP_SYS(getpid),
        SCMP_SYS(gettid), SCMP_SYS(sigaltstack), SCMP_SYS(sched_yield), SCMP_SYS(tgkill)}) {
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0;
  }
  // Spelled out rather than with SCMP_A0, whose compound literal is not C++.
  scmp_arg_cmp to_answer{};
  to_answer.arg = 0;
  to_answer.op = SCMP_CMP_EQ;
  to_answer.datum_a = static_cast<scmp_datum_t>(answer_fd);
  ok = ok && seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, SCMP_SYS(write), 1, &to_answer) == 0;
  ok = ok && seccomp_load(filter) == 0;
  seccomp_release(filter);
  return ok;
}

void limit(int resource, rlim_t value) {
  const rlimit l{value, value};
  setrlimit(resource, &l);
}

[[noreturn]] void run_child(std::span<const std::uint8_t> file, int rate, bool stereo,
                            int answer_fd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  prctl(PR_SET_DUMPABLE, 0);
  limit(RLIMIT_CORE, 0);
  limit(RLIMIT_FSIZE, 0);
  limit(RLIMIT_CPU, kCpuSeconds);
#ifndef BRAMBLIX_ASAN
  limit(RLIMIT_AS, rlim_t{2} << 30);  // the address sanitizer reserves far more than it uses
#endif
  // A crash must end the child with its signal, whatever handlers the parent had.
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) std::signal(sig, SIG_DFL);
  if (!enter_sandbox(answer_fd)) _exit(3);
  std::string why;
  const bool loaded = rehearse_song(file, rate, stereo, why);
  if (!loaded) {
    const ssize_t written = write(answer_fd, why.data(), why.size());
    static_cast<void>(written);
  }
  _exit(loaded ? 0 : 1);
}

std::string describe_signal(int sig) {
  switch (sig) {
    case SIGXCPU:
    case SIGKILL:
      return "the module library takes too long on it (damaged?)";
    case SIGSYS:
      return "the module library tried to reach outside the song while playing it (damaged?)";
    default:
      return std::string("the module library crashes on it (") + strsignal(sig) +
             "; damaged or cut short?)";
  }
}

}  // namespace

bool rehearse_song(std::span<const std::uint8_t> file, int rate, bool stereo, std::string& why) {
  auto song = Song::load(file, rate, stereo, why);
  if (!song) return false;
  song->set_volume(0);
  play_from_start(*song);
  // Every order and row a jump request can reach: rows past a pattern's end land on its last.
  for (int order = 0; order < song->length(); ++order) {
    const int rows = song->rows_at(order);
    for (int row = 0; row < rows; ++row) {
      if (song->jump(order, row)) play_rows(*song, kRowsAfterJump, kTicksAfterJumpAtMost);
    }
    // Every row past the pattern's end lands on its last row, the commonest target of all; the
    // library has been seen to crash a pattern or more after such a jump. Played on longer.
    if (song->jump(order, rows - 1)) {
      play_rows(*song, kRowsAfterLastRow, kRowsAfterLastRow * kTicksPerRowAtMost);
    }
  }
  // A jump request may also come before the first tick after a restart, when the library's
  // state is another; it has been seen to crash on exactly that.
  for (int order = 0; order < song->length(); ++order) {
    for (int row : {0, song->rows_at(order) - 1}) {
      song->restart();
      if (song->jump(order, row)) play_rows(*song, kRowsAfterJump, kTicksAfterJumpAtMost);
    }
  }
  song->restart();
  play_rows(*song, kRowsAfterJump, kTicksAfterJumpAtMost);
  return true;
}

SongPreflight preflight_song(std::span<const std::uint8_t> file, int rate, bool stereo) {
  // Only the module family the show is made for reaches the library, not every format it knows.
  if (!MarkerTable::scan(file).is_mod()) {
    return {false, "not a ProTracker module (no M.K., M!K!, FLT4, 4CHN, nCHN or nnCH signature)"};
  }
  int answer[2];
  if (pipe2(answer, O_CLOEXEC) != 0) {
    return {false, std::string("cannot check it: ") + std::strerror(errno)};
  }
  const pid_t child = fork();
  if (child < 0) {
    const int error = errno;
    close(answer[0]);
    close(answer[1]);
    return {false, std::string("cannot check it: ") + std::strerror(error)};
  }
  if (child == 0) {
    close(answer[0]);
    run_child(file, rate, stereo, answer[1]);
  }
  close(answer[1]);

  // The answer ends when the child does; past the time limit the child is stopped.
  std::string why;
  const auto deadline = std::chrono::steady_clock::now() + kWallLimit;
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
    if (why.size() < 1024) why.append(buffer, static_cast<std::size_t>(got));
  }
  close(answer[0]);
  if (late) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (late) return {false, describe_signal(SIGKILL)};
  if (WIFSIGNALED(status)) return {false, describe_signal(WTERMSIG(status))};
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, {}};
  if (WIFEXITED(status) && WEXITSTATUS(status) == 1 && !why.empty()) return {false, why};
  return {false, "cannot check it: the sandbox could not be set up"};
}

}  // namespace player
