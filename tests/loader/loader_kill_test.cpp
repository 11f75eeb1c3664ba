// The loader stopped by a signal at any moment of its run: whatever the moment, the directory
// holds the earlier options file or the new one, whole, and no temporary file. After SIGKILL a
// temporary name may stay, and the next run removes it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "fresh_directory.h"

namespace {

namespace fs = std::filesystem;

const std::string kLoader = std::string(BRAMBLIX_SHOW_DIR) + "/loader.exe";
const std::string kEarlier = "an earlier options file\r\n";
const std::string kAnswers = "1\n4\n5\n1\n";
constexpr std::size_t kNewFileSize = 89;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// Starts the loader in `dir` with its answers waiting on standard input.
pid_t StartLoader(const fs::path& dir) {
  int in[2];
  if (pipe(in) != 0) return -1;
  if (write(in[1], kAnswers.data(), kAnswers.size()) != static_cast<ssize_t>(kAnswers.size())) {
    return -1;
  }
  close(in[1]);
  const std::string dir_name = dir.string();
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    close(in[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(dir_name.c_str()) != 0) _exit(126);
    execl(kLoader.c_str(), "loader.exe", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  return child;
}

int Wait(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

class LoaderKilled : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { unsetenv("BRAMBLIX_MACHINE_FD"); }

  test_support::FreshDirectory dir_;
};

TEST_P(LoaderKilled, LeavesOneWholeFileAndNoTemporaryOne) {
  const int sig = GetParam();
  // How long a whole run takes here; the signals land spread over that time.
  std::ofstream(dir_ / "BRAMBLIX.VTO", std::ios::binary) << kEarlier;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Wait(StartLoader(dir_.path())), 0);
  const auto run_time = std::chrono::steady_clock::now() - start;

  constexpr int kTries = 60;
  for (int i = 0; i < kTries; ++i) {
    std::ofstream(dir_ / "BRAMBLIX.VTO", std::ios::binary | std::ios::trunc) << kEarlier;
    const pid_t child = StartLoader(dir_.path());
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(run_time * (i + 1) / kTries);
    kill(child, sig);
    Wait(child);
    if (sig == SIGKILL) {
      // A name left by the killed run is the next run's to remove.
      ASSERT_EQ(Wait(StartLoader(dir_.path())), 0);
    }
    EXPECT_EQ(Entries(dir_.path()), std::set<std::string>{"BRAMBLIX.VTO"}) << "try " << i;
    const std::string file = ReadFile(dir_ / "BRAMBLIX.VTO");
    EXPECT_TRUE(file == kEarlier || file.size() == kNewFileSize) << "try " << i << ": " << file;
    for (const auto& name : Entries(dir_.path())) {
      if (name != "BRAMBLIX.VTO") fs::remove(dir_ / name);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, LoaderKilled, testing::Values(SIGINT, SIGTERM, SIGKILL),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
