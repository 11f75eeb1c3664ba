// A fixture whose every test runs in a fresh directory of its own, named after the test and
// removed afterwards, with the probe program at hand to copy in under any name.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

namespace pc_test {

class InOwnDirectory : public ::testing::Test {
 protected:
  explicit InOwnDirectory(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           (prefix_ + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  void install_probe(const std::string& name) { std::filesystem::copy_file(PC_PROBE, dir_ / name); }

  std::filesystem::path old_, dir_;

 private:
  std::string prefix_;
};

}  // namespace pc_test
