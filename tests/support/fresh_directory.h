// A directory of its own for a test, under the system's temporary directory: named after the
// test, new and empty at the start, and removed at the end with whatever is in it. A process
// still working in it then (a program whose host the test killed, say) is ended first, so no
// test leaves a program of its own running.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test_support {

class FreshDirectory {
 public:
  FreshDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("bramblix-" + test_name() + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot make a directory like " << pattern;
      return;
    }
    path_ = std::filesystem::canonical(pattern);
  }
  ~FreshDirectory() {
    if (path_.empty()) return;
    end_processes_inside();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FreshDirectory(const FreshDirectory&) = delete;
  FreshDirectory& operator=(const FreshDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

  // A file of the directory written whole: `bytes` is a string or a vector of bytes.
  template <class Bytes>
  void write(const std::filesystem::path& name, const Bytes& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // A file of the directory read whole ("" when it is not there).
  std::string read(const std::filesystem::path& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  // "Suite.Test", with the characters a file name should not hold replaced (a parameterised
  // test's name has a slash).
  static std::string test_name() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "test";
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') c = '-';
    }
    return name;
  }

  bool inside(const std::filesystem::path& link) const {
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(link, ec);
    if (ec) return false;
    const std::string t = target.string(), d = path_.string();
    return t == d || t.starts_with(d + "/");
  }

  // Every process (but this one) whose working directory or program is in the directory gets
  // SIGKILL; this process's own children among them are reaped. A killed process has no working
  // directory left, so the rounds end once every one is gone.
  void end_processes_inside() const {
    for (int round = 0; round < 20; ++round) {
      int found = 0;
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (pid == getpid()) continue;
        if (!inside(entry.path() / "cwd") && !inside(entry.path() / "exe")) continue;
        ++found;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);  // fails at once for another's child
      }
      if (found == 0) return;
    }
  }

  std::filesystem::path path_;
};

// A fixture whose every test runs in a fresh directory of its own as the working directory.
class InFreshDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  FreshDirectory dir_;

 private:
  std::filesystem::path previous_;
};

}  // namespace test_support
