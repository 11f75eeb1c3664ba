#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "pc/pc.h"
#include "pc/testing.h"
#include "probe_directory.h"

namespace fs = std::filesystem;

namespace {

// A fresh current directory holding the probe under DOS-style names.
class DosDirectory : public test_support::WithProbes {
 protected:
  void SetUp() override {
    WithProbes::SetUp();
    pc::test::start_machine();
  }
  void TearDown() override {
    pc::test::stop_machine();
    WithProbes::TearDown();
  }
};

TEST_F(DosDirectory, LookupIgnoresCaseAndPrefersAnExactMatch) {
  std::ofstream("picture.BMP") << "x";
  EXPECT_EQ(pc::dos::find_file("PICTURE.bmp"), "picture.BMP");
  std::ofstream("PICTURE.bmp") << "y";
  EXPECT_EQ(pc::dos::find_file("PICTURE.bmp"), "PICTURE.bmp");
  EXPECT_FALSE(pc::dos::find_file("absent.bmp"));
  EXPECT_FALSE(pc::dos::find_file("../picture.BMP")) << "DOS names are plain file names";
  std::FILE* f = pc::dos::open_file("Picture.Bmp", "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(pc::dos::open_file("absent.bmp", "rb"), nullptr);
}

// DOS had nothing but files: a FIFO, a directory or a device under a picture's name fails to
// open as a missing picture does, at once, instead of blocking the program that reads it.
TEST_F(DosDirectory, WhatIsNoRegularFileOpensAsAMissingOne) {
  ASSERT_EQ(mkfifo("fifo.bmp", 0600), 0);
  fs::create_directory("dir.bmp");
  fs::create_symlink("/dev/zero", "zero.bmp");
  for (const char* name : {"FIFO.BMP", "dir.bmp", "zero.bmp"}) {
    errno = 0;
    EXPECT_EQ(pc::dos::open_file(name, "rb"), nullptr) << name;
    EXPECT_EQ(errno, ENOENT) << name;
  }
}

TEST_F(DosDirectory, ExecRunsTheFileFoundInTheCurrentDirectoryOnly) {
  install_probe("exit5.exe");
  EXPECT_EQ(pc::dos::exec("EXIT5.EXE"), 5);
  EXPECT_FALSE(pc::dos::exec("exit5")) << "the extension is part of the name";
  EXPECT_FALSE(pc::dos::exec("missing.exe"));

  // A program reachable only through PATH is not run.
  const fs::path elsewhere = dir_ / "bin";
  fs::create_directories(elsewhere);
  fs::copy_file(PC_PROBE, elsewhere / "onpath.exe");
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (elsewhere.string() + ":" + old_path).c_str(), 1);
  EXPECT_FALSE(pc::dos::exec("onpath.exe"));
  setenv("PATH", old_path.c_str(), 1);

  // A file that is not a program is not run either.
  std::ofstream("notes.exe") << "plain text";
  EXPECT_FALSE(pc::dos::exec("notes.exe"));
}

}  // namespace
