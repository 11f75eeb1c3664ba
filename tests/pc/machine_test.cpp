#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "pc/pc.h"

namespace fs = std::filesystem;

namespace {

class MachineProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("bramblix-machine-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  void install_probe(const std::string& name) { fs::copy_file(PC_PROBE, dir_ / name); }

  // Starts a host process that creates a headless machine, runs `setup` in it, then runs
  // `program` as the machine's first child until the machine ends.
  template <class Setup>
  pid_t start_host(const std::string& program, Setup setup) {
    const pid_t pid = fork();
    if (pid == 0) {
      pc::create_machine({.headless = true, .speed = 1.0}, "host");
      setup();
      const auto child = pc::spawn_program(program);
      if (!child) _exit(99);
      _exit(pc::host_until_exit(*child));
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

  fs::path old_, dir_;
};

TEST_F(MachineProcesses, HostEndsWithItsChildsStatus) {
  install_probe("exit5.exe");
  const pid_t host = start_host("EXIT5.EXE", [] {});
  EXPECT_EQ(wait_host(host, 20), 5);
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

}  // namespace
