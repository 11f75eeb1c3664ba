// The show ends on SIGINT and SIGTERM at every speed its clock accepts, and never runs on by
// itself. (Speeds outside the range are refused before anything starts: the player's run tests.)
// Its song here is too short for the torus (twelve orders, the torus waits for the thirteenth), so
// however fast its clock, the show is still running when the signal comes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "fresh_directory.h"
#include "test_mod.h"

namespace fs = std::filesystem;

namespace {

struct Case {
  const char* speed;
  int signal;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << "--speed " << c.speed << ", signal " << c.signal;
}

class ShowSignal : public ::testing::TestWithParam<Case> {
 protected:
  // The processes working in the show's directory, other than `except`, whose program is `name`
  // (or any program, for "").
  std::vector<pid_t> running(const std::string& name, pid_t except) const {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string pid = entry.path().filename().string();
      if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code ec;
      const fs::path cwd = fs::read_symlink(entry.path() / "cwd", ec);
      if (ec || cwd != dir_.path()) continue;
      std::ifstream comm(entry.path() / "comm");
      std::string program;
      std::getline(comm, program);
      if (std::stoi(pid) != except && (name.empty() || program == name)) {
        found.push_back(std::stoi(pid));
      }
    }
    return found;
  }

  test_support::FreshDirectory dir_;
};

TEST_P(ShowSignal, EndsTheShowAtOnce) {
  const Case c = GetParam();
  for (const auto& e : fs::directory_iterator(BRAMBLIX_SHOW_DIR)) {
    const std::string name = e.path().filename().string();
    if (name == "BRAMBLIX.VTO" || name == "ASTRELLC.MOD") continue;
    fs::create_symlink(e.path(), dir_ / name);
  }
  dir_.write("ASTRELLC.MOD", player_test::TestMod(1, std::vector<std::uint8_t>(12, 0)).bytes());
  const pid_t pid = fork();
  if (pid == 0) {
    // As started from a terminal: neither signal ignored nor blocked.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (chdir(dir_.path().c_str()) != 0) _exit(99);
    unsetenv("DISPLAY");
    unsetenv("BRAMBLIX_MACHINE_FD");
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execl("./bramblix", "bramblix", "--headless", "--speed", c.speed, nullptr);
    _exit(98);
  }
  ASSERT_GT(pid, 0);
  // The signal comes once the show runs: its song checked, the sequencer started, and the player
  // watching it (a moment after the start; the show cannot end meanwhile).
  bool show_runs = false;
  for (int i = 0; i < 6000 && !show_runs; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    show_runs = !running("rundale.exe", pid).empty();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, c.signal);
  // A generous bound against a loaded host: a show that ignores the signal runs for ever.
  int status = 0;
  pid_t got = 0;
  for (int i = 0; i < 300 && got == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    got = waitpid(pid, &status, WNOHANG);
  }
  if (got == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(show_runs) << "the show did not start within a minute";
  ASSERT_EQ(got, pid) << "still running 3 s after the signal";
  // The player ends the show's programs, then itself with 128 + the signal.
  ASSERT_TRUE(WIFEXITED(status)) << "died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
  // And none of the show's programs runs on.
  std::vector<pid_t> left = running("", pid);
  for (int i = 0; i < 300 && !left.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    left = running("", pid);
  }
  EXPECT_TRUE(left.empty()) << left.size() << " programs still running 3 s after the player";
}

INSTANTIATE_TEST_SUITE_P(Speeds, ShowSignal,
                         ::testing::Values(Case{"1", SIGINT}, Case{"1", SIGTERM},
                                           Case{"0.01", SIGINT}, Case{"0.01", SIGTERM},
                                           Case{"1000", SIGINT}, Case{"1000", SIGTERM},
                                           Case{"max", SIGINT}, Case{"max", SIGTERM}));

}  // namespace
