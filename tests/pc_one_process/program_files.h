// A fixture whose every test runs in a fresh directory of its own holding an empty file for each
// program named, so that the DOS lookup finds them; removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace one_process_test {

class WithProgramFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("bramblix-one-process-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  void make_files(std::initializer_list<const char*> names) {
    for (const char* name : names) std::ofstream(dir_ / name) << "";
  }

  std::filesystem::path old_, dir_;
};

}  // namespace one_process_test
