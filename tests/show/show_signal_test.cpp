// The show ends on SIGINT and SIGTERM at any speed of its clock, and never runs on by itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Case {
  const char* speed;
  int signal;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << "--speed " << c.speed << ", signal " << c.signal;
}

class ShowSignal : public ::testing::TestWithParam<Case> {};

TEST_P(ShowSignal, EndsTheShowAtOnce) {
  const Case c = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("bramblix-signal-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& e : fs::directory_iterator(BRAMBLIX_SHOW_DIR)) {
    if (e.path().filename() == "BRAMBLIX.VTO") continue;
    fs::create_symlink(e.path(), dir / e.path().filename());
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // As started from a terminal: neither signal ignored nor blocked.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (chdir(dir.c_str()) != 0) _exit(99);
    unsetenv("DISPLAY");
    unsetenv("BRAMBLIX_MACHINE_FD");
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execl("./bramblix", "bramblix", "--headless", "--speed", c.speed, nullptr);
    _exit(98);
  }
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, c.signal);
  // A generous bound against a loaded host: a show that ignores the signal runs for minutes.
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
  fs::remove_all(dir);
  ASSERT_EQ(got, pid) << "still running 3 s after the signal";
  // A fast show may have ended by itself before the signal came.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  const int code = WEXITSTATUS(status);
  EXPECT_TRUE(code == 128 + c.signal || code == 0) << code;
}

INSTANTIATE_TEST_SUITE_P(Speeds, ShowSignal,
                         ::testing::Values(Case{"1", SIGINT}, Case{"1", SIGTERM},
                                           Case{"1e5", SIGINT}, Case{"1e5", SIGTERM},
                                           Case{"1e7", SIGTERM}, Case{"1e12", SIGINT},
                                           Case{"1e12", SIGTERM}, Case{"1e300", SIGINT},
                                           Case{"1e300", SIGTERM}, Case{"1e-300", SIGINT},
                                           Case{"1e-300", SIGTERM}, Case{"max", SIGINT},
                                           Case{"max", SIGTERM}));

}  // namespace
