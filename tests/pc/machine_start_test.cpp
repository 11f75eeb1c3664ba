// A program's start-up against what it inherits: closed standard descriptors, a machine
// descriptor that is no machine, and a host that dies while the program is starting.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "machine/shared_machine.h"
#include "probe_directory.h"

namespace fs = std::filesystem;

namespace {

class ProgramStart : public test_support::WithProbes {
 protected:
  // Runs a shell command in the directory without a machine or a display; its raw wait status.
  static int shell(const std::string& command) {
    return std::system(
        ("env -u BRAMBLIX_MACHINE_FD -u DISPLAY -u WAYLAND_DISPLAY " + command).c_str());
  }

  static std::vector<std::string> lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  // Processes still running one of the probes installed here.
  std::vector<pid_t> probes_running() const {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code ec;
      const fs::path exe = fs::read_symlink(entry.path() / "exe", ec);
      if (!ec && exe.parent_path() == dir_.path()) found.push_back(std::stoi(name));
    }
    return found;
  }
  // The probes still running after their host is gone, given up to three seconds to end.
  std::vector<pid_t> probes_left_after_host() const {
    std::vector<pid_t> running = probes_running();
    for (int i = 0; i < 300 && !running.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      running = probes_running();
    }
    return running;
  }
};

// Whatever standard descriptor is closed at the start is opened on /dev/null before the machine
// is created, so the machine's memory never becomes the program's input or output.
TEST_F(ProgramStart, ClosedStandardDescriptorsLeadToDevNull) {
  install_probe("fds.exe");
  const struct {
    const char* redirections;
    std::vector<int> closed;
  } cases[] = {{"<&-", {0}}, {">&-", {1}}, {"2>&-", {2}}, {"<&- >&- 2>&-", {0, 1, 2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.redirections);
    fs::remove("fds.txt");
    ASSERT_EQ(shell(std::string("./fds.exe --headless ") + c.redirections), 0);
    const auto fds = lines("fds.txt");
    ASSERT_EQ(fds.size(), 4u);
    for (int fd : c.closed) EXPECT_EQ(fds[static_cast<std::size_t>(fd)], "/dev/null");
    EXPECT_GE(std::stoi(fds[3]), 3);  // the machine's own descriptor
  }
}

// A BRAMBLIX_MACHINE_FD that names no machine is refused in one line naming the program and the
// variable, and an exit status, never a signal.
TEST_F(ProgramStart, ABadMachineDescriptorIsOneLineAndNoSignal) {
  install_probe("exit5.exe");
  constexpr std::size_t kObjectBytes =
      pc::detail::kStateOffset + ((sizeof(pc::detail::SharedMachine) + 4095) & ~std::size_t{4095});
  std::ofstream("short.bin") << "twelve bytes";
  { std::ofstream zeros("zeros.bin"); }
  fs::resize_file("zeros.bin", kObjectBytes);
  {
    // The right size and magic, another version: a program from an older build.
    std::vector<char> bytes(kObjectBytes);
    const std::uint32_t head[2] = {pc::detail::kMachineMagic, pc::detail::kMachineVersion + 1};
    std::memcpy(bytes.data() + pc::detail::kStateOffset, head, sizeof head);
    std::ofstream("old.bin", std::ios::binary).write(bytes.data(), bytes.size());
  }
  const struct {
    const char* value;
    const char* descriptor;  // what the shell opens as descriptor 7
    const char* said;        // in the error line
  } cases[] = {
      {"abc", "", "BRAMBLIX_MACHINE_FD"},
      {"", "", "BRAMBLIX_MACHINE_FD"},
      {"-1", "", "BRAMBLIX_MACHINE_FD"},
      {"7x", "7<>short.bin", "BRAMBLIX_MACHINE_FD"},
      {"99999", "", "BRAMBLIX_MACHINE_FD"},
      {"7", "7>&-", "BRAMBLIX_MACHINE_FD"},  // not open
      {"7", "7<>short.bin", "BRAMBLIX_MACHINE_FD"},
      {"7", "7<>zeros.bin", "BRAMBLIX_MACHINE_FD"},
      {"7", "7</dev/null", "BRAMBLIX_MACHINE_FD"},
      {"7", "7<>old.bin", "rebuild"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("BRAMBLIX_MACHINE_FD='") + c.value + "' " + c.descriptor);
    const int status = std::system((std::string("env -u DISPLAY BRAMBLIX_MACHINE_FD='") + c.value +
                                    "' ./exit5.exe " + c.descriptor + " 2>err.txt")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_EQ(code, 70);  // not a signal's 128 + n the shell would report
    const auto err = lines("err.txt");
    ASSERT_EQ(err.size(), 1u);
    EXPECT_EQ(err[0].rfind("exit5: ", 0), 0u) << err[0];
    EXPECT_NE(err[0].find(c.said), std::string::npos) << err[0];
  }
}

// The host (the player) killed at any moment while its programs start: none of them is left
// running. Each try kills a host at a random moment between its start and a while after its
// program's own child has started.
TEST_F(ProgramStart, NoProgramOutlivesAHostKilledWhileItStarts) {
  install_probe("tree.exe");
  install_probe("leaf.exe");
  auto start_host = [] {
    const pid_t pid = fork();
    if (pid == 0) {
      host::create_machine({.headless = true, .speed = 1.0}, "host");
      const auto child = host::spawn_program("tree.exe");
      if (!child) _exit(99);
      _exit(host::run_until_exit(*child));
    }
    return pid;
  };
  // How long the whole tree takes to start here (with the sanitizers, under load).
  const auto begin = std::chrono::steady_clock::now();
  const pid_t first = start_host();
  while (lines("probe.log").size() < 2 &&
         std::chrono::steady_clock::now() - begin < std::chrono::seconds(20)) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const auto started = std::chrono::steady_clock::now() - begin;
  ASSERT_EQ(lines("probe.log").size(), 2u) << "the tree did not start";
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);

  std::mt19937 random(12345);
  std::uniform_int_distribution<std::int64_t> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(started).count() * 3 / 2);
  int tries = 0, left_over = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (tries < 40 && std::chrono::steady_clock::now() < until) {
    ++tries;
    const pid_t host = start_host();
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(host, SIGKILL);
    waitpid(host, nullptr, 0);
    // Every program of the machine ends within a second or two of its host.
    const std::vector<pid_t> running = probes_left_after_host();
    left_over += static_cast<int>(running.size());
    for (pid_t p : running) kill(p, SIGKILL);
  }
  EXPECT_EQ(left_over, 0) << "programs left over after " << tries << " hosts killed";
  EXPECT_GE(tries, 10);
}

// A program that the parent-death signal cannot end (started with SIGTERM ignored, which stays
// ignored) still leaves at its next wait once its host is gone.
TEST_F(ProgramStart, AProgramDeafToSigtermLeavesOnceItsHostIsGone) {
  install_probe("leaf.exe");
  const pid_t host = fork();
  if (host == 0) {
    host::create_machine({.headless = true, .speed = 1.0}, "host");
    signal(SIGTERM, SIG_IGN);  // inherited by the program
    const auto child = host::spawn_program("leaf.exe");
    if (!child) _exit(99);
    for (;;) pause();
  }
  std::vector<std::string> log;
  for (int i = 0; i < 2000 && log.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    log = lines("probe.log");
  }
  ASSERT_EQ(log.size(), 1u) << "the program did not start";
  kill(host, SIGKILL);
  waitpid(host, nullptr, 0);
  const std::vector<pid_t> running = probes_left_after_host();
  EXPECT_TRUE(running.empty());
  for (pid_t p : running) kill(p, SIGKILL);
}

}  // namespace
