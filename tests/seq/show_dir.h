// A throw-away show directory for running the programs as processes: the programs under test,
// pictures, and sibling parts that only record that they ran.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "picture_file.h"

class ShowDir {
 public:
  ShowDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bramblix-show-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ShowDir() { std::filesystem::remove_all(path_); }
  ShowDir(const ShowDir&) = delete;
  ShowDir& operator=(const ShowDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string log_path() const { return (path_ / "run.log").string(); }

  // A program built into the show directory of the build.
  void Link(const std::string& program) {
    std::filesystem::create_symlink(std::filesystem::path(BRAMBLIX_SHOW_DIR) / program,
                                    path_ / program);
  }
  void Picture(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    picture_file::Write((path_ / name).string(), bytes);
  }
  // A sibling part that appends its name to the log and takes a moment, like a real part.
  void Sibling(const std::string& name) {
    const auto file = path_ / (name + ".exe");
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
    std::ofstream(path_ / "stdin.txt") << input;
    const std::string full = "cd '" + path_.string() + "' && export SHOW_LOG='" + log_path() +
                             "' && " + command + " <stdin.txt >stdout.txt 2>stderr.txt";
    const int raw = std::system(full.c_str());
    Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp("stdout.txt"), Slurp("stderr.txt"), {}};
    std::istringstream lines(Slurp("run.log"));
    for (std::string line; std::getline(lines, line);) r.log.push_back(line);
    return r;
  }

 private:
  std::string Slurp(const std::string& name) const {
    std::ifstream in(path_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path path_;
};
