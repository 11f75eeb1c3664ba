#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/host.h"
#include "machine/machine_object.h"
#include "pc/pc.h"
#include "pc/testing.h"
#include "probe_directory.h"

namespace fs = std::filesystem;

namespace {

class MachineProcesses : public test_support::WithProbes {
 protected:
  // Starts a host process that creates a headless machine, runs `setup` in it, then runs
  // `program` as the machine's first child until the machine ends.
  template <class Setup>
  pid_t start_host(const std::string& program, Setup setup) {
    const pid_t pid = fork();
    if (pid == 0) {
      host::create_machine({.headless = true, .speed = 1.0}, "host");
      setup();
      const auto child = host::spawn_program(program);
      if (!child) _exit(99);
      _exit(host::run_until_exit(*child));
    }
    return pid;
  }

  // Pids the probes logged, by program name.
  std::map<std::string, pid_t> logged() {
    std::map<std::string, pid_t> out;
    std::ifstream log("probe.log");
    std::string name;
    pid_t pid;
    while (log >> name >> pid) out[name] = pid;
    return out;
  }

  static bool gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

  // Waits up to `seconds` for the host to end; its exit status, or -1.
  static int wait_host(pid_t host, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (waitpid(host, &status, WNOHANG) == host) {
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
};

// A terminal (a pseudo-terminal) for standard input; the processes forked while it is in place
// inherit it.
class TerminalStdin {
 public:
  TerminalStdin() {
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    saved_ = dup(STDIN_FILENO);
    dup2(slave_, STDIN_FILENO);
  }
  ~TerminalStdin() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
    close(slave_);
    close(master_);
  }
  // Whether the terminal has line input with echo, as it started.
  bool cooked() const {
    termios t{};
    tcgetattr(slave_, &t);
    return (t.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
  }

 private:
  int master_ = -1, slave_ = -1, saved_ = -1;
};

TEST_F(MachineProcesses, HostEndsWithItsChildsStatus) {
  install_probe("exit5.exe");
  const pid_t host = start_host("EXIT5.EXE", [] {});
  EXPECT_EQ(wait_host(host, 20), 5);
}

// A program started on its own with a capture hands itself to the bramblix beside it, which
// writes its screen events and ends with its status; without one it says so and runs alone.
TEST_F(MachineProcesses, AProgramOnItsOwnRunsUnderTheHostBesideIt) {
  install_probe("drawer.exe");
  fs::create_symlink(fs::path(BRAMBLIX_SHOW_DIR) / "bramblix", dir_ / "bramblix");
  EXPECT_EQ(std::system("env -u DISPLAY -u WAYLAND_DISPLAY ./drawer.exe --capture cap 2>err.txt"),
            6 << 8);
  EXPECT_TRUE(fs::exists(dir_ / "cap" / "000000-drawer-leave.png"));
  fs::remove(dir_ / "bramblix");
  EXPECT_EQ(std::system("env -u DISPLAY -u WAYLAND_DISPLAY ./drawer.exe --capture cap2 2>err.txt"),
            6 << 8);
  EXPECT_FALSE(fs::exists(dir_ / "cap2" / "000000-drawer-leave.png"));
  std::ifstream err("err.txt");
  std::string line;
  std::getline(err, line);
  EXPECT_EQ(line.rfind("drawer: cannot start ", 0), 0u) << line;
}

TEST_F(MachineProcesses, AReapedProgramLeavesTheProcessTable) {
  install_probe("crashtree.exe");
  install_probe("crashleaf.exe");
  const pid_t host = start_host("crashtree.exe", [] {});
  EXPECT_EQ(wait_host(host, 20), 0);
}

TEST_F(MachineProcesses, AProgramBuiltForAnotherMachineLayoutRefusesToJoin) {
  install_probe("exit5.exe");
  const pid_t host = start_host("exit5.exe", [] { ++pc::detail::shared().layout_bytes; });
  EXPECT_EQ(wait_host(host, 20), 70);
}

TEST_F(MachineProcesses, SwitchOffEndsTheWholeTree) {
  install_probe("tree.exe");
  install_probe("leaf.exe");
  const pid_t host = start_host("tree.exe", [] {});
  std::map<std::string, pid_t> pids;
  for (int i = 0; i < 2000 && !pids.count("leaf"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pids = logged();
  }
  ASSERT_TRUE(pids.count("tree") && pids.count("leaf")) << "the tree did not start";
  kill(host, SIGINT);  // Ctrl-C reaches the host
  const int status = wait_host(host, 5);
  EXPECT_EQ(status, 128 + SIGINT);
  EXPECT_TRUE(gone(pids["tree"]));
  EXPECT_TRUE(gone(pids["leaf"]));
}

// A program that starts while the machine is being switched off (too late for the host to see
// it) leaves at once instead of running on after the host.
TEST_F(MachineProcesses, ProgramStartedAfterTheSwitchOffLeavesAtOnce) {
  install_probe("spin.exe");
  const pid_t parent = fork();
  if (parent == 0) {
    host::create_machine({.headless = true}, "parent");
    pc::switch_off();
    const auto child = host::spawn_program("spin.exe");
    if (!child) _exit(99);
    int status = 0;
    waitpid(*child, &status, 0);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  const int status = wait_host(parent, 10);
  if (status < 0) {
    kill(logged()["spin"], SIGKILL);
    wait_host(parent, 5);
  }
  EXPECT_EQ(status, 130);
}

TEST_F(MachineProcesses, FarCallFromAnotherProcessRunsTheRoutineAndReturns) {
  install_probe("caller.exe");
  const pid_t host = start_host("caller.exe", [] {
    pc::install_far_routine({pc::kResidentSegment, 0x40}, [](std::uint16_t word) {
      std::ofstream("words.txt", std::ios::app) << word << " ";
    });
  });
  EXPECT_EQ(wait_host(host, 20), 0);
  std::ifstream words("words.txt");
  std::stringstream text;
  text << words.rdbuf();
  EXPECT_EQ(text.str(), "7 9 ");
}

// A signal the program was started with ignored (nohup, a background job) stays ignored.
TEST(MachineSignals, IgnoredAtTheStartStaysIgnored) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGHUP, SIG_IGN);
    host::create_machine({.headless = true}, "nohup");
    raise(SIGHUP);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A call whose caller gave up (its routine was removed, or its owner died) is not run later by
// the next routine installed.
TEST(FarCall, ARoutineInstalledLaterDoesNotRunACallGivenUp) {
  pc::test::start_machine();
  auto& s = pc::detail::shared();
  s.mailbox_word.store(42);
  s.mailbox_request.store(s.mailbox_done.load() + 1);
  std::atomic<int> calls{0};
  pc::install_far_routine({pc::kResidentSegment, 0x40}, [&](std::uint16_t) { ++calls; });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pc::remove_far_routine();
  EXPECT_EQ(calls.load(), 0);
  pc::test::stop_machine();
}

// The threads of this process.
int thread_count() {
  return static_cast<int>(
      std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator{}));
}

// Stopping a test machine also stops the thread that serves its mailbox.
TEST(FarCall, StoppingTheMachineRemovesTheRoutine) {
  pc::test::start_machine();
  const int before = thread_count();
  pc::install_far_routine({pc::kResidentSegment, 0x40}, [](std::uint16_t) {});
  EXPECT_EQ(thread_count(), before + 1) << "the routine's server runs on a thread of its own";
  pc::test::stop_machine();
  EXPECT_EQ(thread_count(), before) << "the server outlives the memory it serves";
  pc::test::start_machine();
  pc::test::stop_machine();
}

// A caller that died holding the mailbox (killed from outside) does not block every later call.
TEST(FarCall, AMailboxLeftLockedByADeadCallerIsTakenOver) {
  pc::test::start_machine();
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  pc::detail::shared().mailbox_lock.store(static_cast<std::uint32_t>(dead));
  std::atomic<int> calls{0};
  pc::install_far_routine({pc::kResidentSegment, 0x40}, [&](std::uint16_t) { ++calls; });
  const pid_t caller = fork();
  if (caller == 0) {
    pc::far_call({pc::kResidentSegment, 0x40}, 5);
    _exit(0);
  }
  int status = -1;
  for (int i = 0; i < 500 && waitpid(caller, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (status == -1) {
    kill(caller, SIGKILL);
    waitpid(caller, nullptr, 0);
  }
  pc::remove_far_routine();
  EXPECT_EQ(status, 0) << "the call did not get through";
  EXPECT_EQ(calls.load(), 1);
  pc::test::stop_machine();
}

// The key poll's terminal mode is undone whichever way the programs end: a hung program that
// the host has to kill, a parent that ends before its child, a child that ends first.
TEST_F(MachineProcesses, TerminalIsLeftAsTheMachineFoundIt) {
  for (const char* name : {"rawhang.exe", "rawtree.exe", "rawleaf.exe", "rawnest.exe",
                           "rawquick.exe", "rawabort.exe"}) {
    install_probe(name);
  }
  TerminalStdin terminal;
  auto wait_for_log = [&](const std::string& name) {
    std::map<std::string, pid_t> pids;
    for (int i = 0; i < 2000 && !pids.count(name); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      pids = logged();
    }
    return pids.count(name) ? pids[name] : 0;
  };

  const pid_t host = start_host("rawhang.exe", [] {});
  ASSERT_NE(wait_for_log("rawhang-raw"), 0);
  EXPECT_FALSE(terminal.cooked());
  kill(host, SIGINT);
  EXPECT_EQ(wait_host(host, 5), 128 + SIGINT);
  EXPECT_TRUE(terminal.cooked()) << "after the host killed a program in raw mode";

  // A machine without a host: the parent polling keys is ended first, then its child.
  const pid_t alone = fork();
  if (alone == 0) {
    prctl(PR_SET_CHILD_SUBREAPER, 1);  // so it sees the orphaned child end too
    host::create_machine({.headless = true}, "alone");
    if (!host::spawn_program("rawtree.exe")) _exit(99);
    while (wait(nullptr) > 0 || errno == EINTR) {
    }
    _exit(0);
  }
  const pid_t tree = wait_for_log("rawleaf-raw") ? logged()["rawtree"] : 0;
  ASSERT_NE(tree, 0);
  kill(tree, SIGTERM);  // its death ends the leaf (the parent-death signal)
  EXPECT_EQ(wait_host(alone, 5), 0);
  EXPECT_TRUE(terminal.cooked()) << "after the parent ended before its child";

  const pid_t nest = fork();
  if (nest == 0) {
    host::create_machine({.headless = true}, "nest");
    const auto status = pc::dos::exec("rawnest.exe");
    _exit(status.value_or(99));
  }
  EXPECT_EQ(wait_host(nest, 20), 0) << "the key poll's mode is back after a child ended";
  EXPECT_TRUE(terminal.cooked());

  const pid_t aborting = fork();
  if (aborting == 0) {
    host::create_machine({.headless = true}, "aborting");
    const auto status = pc::dos::exec("rawabort.exe");
    _exit(status.value_or(99));
  }
  EXPECT_EQ(wait_host(aborting, 20), 128 + SIGABRT);
  EXPECT_TRUE(terminal.cooked()) << "after a program aborted";
}

}  // namespace
