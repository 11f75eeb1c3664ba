// A throw-away show directory, fresh for the test, for running the programs as processes: the
// programs under test, pictures, and sibling parts that only record that they ran.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fresh_directory.h"
#include "picture_file.h"

class ShowDir {
 public:
  const std::filesystem::path& path() const { return dir_.path(); }
  std::string log_path() const { return (dir_ / "run.log").string(); }

  // A program built into the show directory of the build.
  void Link(const std::string& program) {
    std::filesystem::create_symlink(std::filesystem::path(BRAMBLIX_SHOW_DIR) / program,
                                    dir_ / program);
  }
  void Picture(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    picture_file::Write((dir_ / name).string(), bytes);
  }
  // A sibling part that appends its name to the log and takes a moment, like a real part.
  void Sibling(const std::string& name) {
    const auto file = dir_ / (name + ".exe");
    std::ofstream(file) << "#!/bin/sh\necho " << name << " >> \"$SHOW_LOG\"\nsleep 0.02\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }

  struct Result {
    int status;
    std::string out, err;
    std::vector<std::string> log;
  };
  // Runs `command` in the directory with standard input from `input`.
  Result Run(const std::string& command, const std::string& input = "") const {
    dir_.write("stdin.txt", input);
    const std::string full = "cd '" + path().string() + "' && export SHOW_LOG='" + log_path() +
                             "' && " + command + " <stdin.txt >stdout.txt 2>stderr.txt";
    const int raw = std::system(full.c_str());
    Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
             dir_.read("stdout.txt"),
             dir_.read("stderr.txt"),
             {}};
    std::istringstream lines(dir_.read("run.log"));
    for (std::string line; std::getline(lines, line);) r.log.push_back(line);
    return r;
  }

 private:
  test_support::FreshDirectory dir_;
};
