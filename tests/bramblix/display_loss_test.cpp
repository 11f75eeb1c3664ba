// The display going away under a running show (the X server ends, a log-out): the show ends
// within a few seconds with one line and status 1, and every program of it with it. The test
// runs an X server of its own, to end it.
#include <gtest/gtest.h>
// After GoogleTest, whose names Xlib's macros would take.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fresh_directory.h"
#include "test_mod.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An X server of its own on a free display: its pid and display name. Ended with the test
// however it ends.
struct XServer {
  pid_t pid = 0;
  std::string display;
  XServer() = default;
  XServer(XServer&& other) noexcept : pid(std::exchange(other.pid, 0)), display(other.display) {}
  XServer& operator=(XServer&&) = delete;
  ~XServer() { end(); }
  void end() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = 0;
  }
};
XServer start_x_server() {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  const std::string fd = std::to_string(ends[1]);
  const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                        "640x480x24", "-nolisten",  "tcp",      nullptr};
  XServer server;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  EXPECT_EQ(posix_spawnp(&server.pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ),
            0);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  char number[16] = {};
  const ssize_t got = read(ends[0], number, sizeof number - 1);
  close(ends[0]);
  server.display = ":" + std::string(number, got > 0 ? static_cast<std::size_t>(got) : 0);
  while (!server.display.empty() && server.display.back() == '\n') server.display.pop_back();
  return server;
}

// Whether a window is up on `display`: a top-level window of at least the screen's size, mapped
// (there is no window manager, so the show's window is a child of the root window).
bool window_shown(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  bool found = false;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes a{};
      found = XGetWindowAttributes(x, children[i], &a) != 0 && a.map_state == IsViewable &&
              a.width >= 320 && a.height >= 200;
    }
    if (children != nullptr) XFree(children);
  }
  XCloseDisplay(x);
  return found;
}

// The processes whose parent is `parent`.
std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && state != 'Z') found.push_back(std::stoi(name));
  }
  return found;
}

bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  return close != std::string::npos && line.size() > close + 2 && line[close + 2] != 'Z';
}

TEST(DisplayLoss, TheShowEndsWithOneLineAndItsProgramsWithIt) {
  const test_support::FreshDirectory dir;
  fs::copy_file(RECORD_PROBE, dir / "probe.exe");
  player_test::TestMod mod(2, {0, 1});
  mod.set_speed(1);
  dir.write("song.mod", mod.bytes());
  dir.write("BRAMBLIX.VTO", std::string("/v:64\r\n  SONG.MOD  /sh:PROBE.EXE\r\n"));

  XServer x = start_x_server();
  ASSERT_FALSE(x.display.empty());
  const std::string line = "cd '" + dir.path().string() +
                           "' && exec env -u BRAMBLIX_MACHINE_FD DISPLAY=" + x.display +
                           " SDL_AUDIODRIVER=dummy PROBE_FOREVER=1 '" + BRAMBLIX_PLAYER +
                           "' --quiet 2>stderr.txt </dev/null";
  const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
  pid_t show = 0;
  ASSERT_EQ(posix_spawn(&show, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  auto deadline = Clock::now() + std::chrono::seconds(60);
  while (!window_shown(x.display) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const std::vector<pid_t> programs = children_of(show);
  EXPECT_TRUE(window_shown(x.display));
  EXPECT_FALSE(programs.empty());

  x.end();
  int status = 0;
  deadline = Clock::now() + std::chrono::seconds(10);
  while (waitpid(show, &status, WNOHANG) == 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const bool ended = Clock::now() < deadline || waitpid(show, &status, WNOHANG) == show;
  if (!ended) {
    kill(show, SIGKILL);
    waitpid(show, &status, 0);
  }
  EXPECT_TRUE(ended) << "the show went on without its display";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(dir.read("stderr.txt"),
            "bramblix: the display " + x.display + " went away; the show ends\n");
  for (const pid_t program : programs) EXPECT_FALSE(running(program)) << program;
}

}  // namespace
