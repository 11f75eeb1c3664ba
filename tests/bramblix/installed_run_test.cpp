// The installed bramblix: a prefix laid out as cmake --install lays it (the build's show folder
// in PREFIX/lib/bramblix/show, bramblix on PATH as a link into it), run from an empty directory
// with a HOME of its own. It plays the installed show from the user's own show folder, where
// the user's files win file by file, and writes nothing but that folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "fresh_directory.h"
#include "test_mod.h"

namespace {

namespace fs = std::filesystem;

// Every file and folder below `root`, as paths from it.
std::set<std::string> tree(const fs::path& root) {
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    paths.insert(entry.path().lexically_relative(root).string());
  }
  return paths;
}

class InstalledRun : public ::testing::Test {
 protected:
  void SetUp() override {
    show_ = dir_ / "prefix/lib/bramblix/show";
    fs::create_directories(show_);
    fs::create_directories(dir_ / "prefix/bin");
    // Linked, not copied (the test build's programs are large): a hard link is the file
    // itself under the installed name, as the program sees its own path.
    for (const auto& entry : fs::directory_iterator(BRAMBLIX_SHOW_DIR)) {
      if (!entry.is_regular_file()) continue;
      std::error_code error;
      fs::create_hard_link(entry.path(), show_ / entry.path().filename(), error);
      if (error) fs::copy_file(entry.path(), show_ / entry.path().filename());
    }
    fs::create_symlink("../lib/bramblix/show/bramblix", dir_ / "prefix/bin/bramblix");
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "empty");
    installed_before_ = tree(dir_ / "prefix");
  }
  // bramblix from PATH in the empty directory, with only HOME and PATH set.
  int run(const std::string& args) {
    const std::string command =
        "cd '" + (dir_ / "empty").string() + "' && env -i HOME='" + (dir_ / "home").string() +
        "' PATH='" + (dir_ / "prefix/bin").string() + ":/usr/bin:/bin' timeout -s KILL 60 " +
        "bramblix " + args + " >'" + (dir_ / "out.txt").string() + "' 2>'" +
        (dir_ / "err.txt").string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    out_ = dir_.read("out.txt");
    err_ = dir_.read("err.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  fs::path user_show() const { return dir_ / "home/.local/share/bramblix/show"; }

  test_support::FreshDirectory dir_;
  fs::path show_;
  std::set<std::string> installed_before_;
  std::string out_, err_;
};

TEST_F(InstalledRun, PlaysTheInstalledShowFromTheUsersFolderAndWritesOnlyThere) {
  ASSERT_EQ(run("--print-config"), 0) << err_;
  EXPECT_NE(out_.find("show folder: " + user_show().string() + "\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("installed show behind it (read-only): " + show_.string() + "\n"),
            std::string::npos)
      << out_;
  EXPECT_NE(out_.find("screenshots = " + (dir_ / "home/Pictures/bramblix").string()),
            std::string::npos)
      << out_;
  EXPECT_EQ(err_, "");  // no notice for the options file the installed show does without

  // The installed pictures and song, found from the user's (empty) folder.
  ASSERT_EQ(run("--check"), 0) << out_ << err_;
  EXPECT_NE(out_.find("the four pictures and ASTRELLC.MOD"), std::string::npos) << out_;

  // The user's own song and options file win over the installed ones, file by file; the
  // program they name is the user's own too.
  player_test::TestMod mod(2, {0, 1, 0});
  mod.set_speed(31);
  mod.cell(1, 40, 2) = player_test::Cell{0, 0, 0x8, 0x05};
  dir_.write(user_show() / "astrellc.mod", mod.bytes());
  EXPECT_EQ(run("--check"), 1) << out_ << err_;  // a test song, too short for the show
  EXPECT_NE(out_.find("bramblix: astrellc.mod: 3 positions"), std::string::npos) << out_;
  EXPECT_NE(out_.find("the song ASTRELLC.MOD is \"test song\""), std::string::npos) << out_;
  fs::copy_file(PLAYER_PROBE, user_show() / "probe.exe");
  dir_.write(user_show() / "BRAMBLIX.VTO",
             std::string("/d:GUS\r\n/f:22050\r\n/port: $220\r\n/irq:5\r\n/dma:1\r\n"
                         "/v:64\r\n\r\n  ASTRELLC.MOD  /sh:PROBE.EXE\r\n"));
  EXPECT_EQ(run("--headless --speed 20"), 42) << err_;
  // An installed program, run from behind the user's folder.
  EXPECT_EQ(run("--record '" + (user_show() / "spin.mkv").string() +
                "' --record-seconds 0.3 --quiet SPINRING.EXE"),
            0)
      << err_;
  EXPECT_TRUE(fs::exists(user_show() / "spin.mkv"));

  EXPECT_TRUE(tree(dir_ / "empty").empty());
  EXPECT_EQ(tree(dir_ / "prefix"), installed_before_);
  const std::set<std::string> home = tree(dir_ / "home");
  for (const std::string& path : home) {
    EXPECT_TRUE(path == ".local" || path.starts_with(".local/share"))
        << path << " written outside the user's show folder";
  }
  EXPECT_TRUE(home.count(".local/share/bramblix/show/probe-started")) << "the probe did not run";
}

}  // namespace
