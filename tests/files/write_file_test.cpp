// The one way files of ours are written: onto a new name or a plain file only, never onto what
// it reads, one writer at a time where asked, and nothing half-written left by a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "files/write_file.h"
#include "fresh_directory.h"

namespace {

namespace fs = std::filesystem;

class WriteFile : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // A file that cannot be opened gives an empty string, the same as an empty file, so the tests
  // check names() where existence matters.
  std::string text(const std::string& name) const {
    std::ifstream in(dir_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A set, because directory_iterator promises no order. Temporary files would appear in it too,
  // which is how the tests notice leftovers.
  std::set<std::string> names() const {
    std::set<std::string> all;
    for (const auto& e : fs::directory_iterator(dir_.path()))
      all.insert(e.path().filename().string());
    return all;
  }
  test_support::FreshDirectory dir_;
};

TEST_F(WriteFile, WritesANewNameOrAPlainFileAndRefusesAllElse) {
  std::ofstream(dir_ / "plain") << "old";
  // Mode 0640, compared again after the loop: replacing the contents must keep the permissions of
  // the file that was there.
  fs::permissions(dir_ / "plain",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::ofstream(dir_ / "victim") << "not ours";
  std::ofstream(dir_ / "input") << "read from";
  // A second name for the same inode. Comparing path strings would miss it, so its refusal below
  // shows that the input is recognised by file identity.
  fs::create_hard_link(dir_ / "input", dir_ / "input-again");
  fs::create_symlink("victim", dir_ / "link");
  fs::create_symlink("/dev/null", dir_ / "null");
  fs::create_directory(dir_ / "dir");
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  const bool root = geteuid() == 0;
  if (root) {
    // Making a device node needs root, so the row for it is skipped for other users. Major 1,
    // minor 3 is the null device on Linux.
    ASSERT_EQ(mknod((dir_ / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  }
  const struct {
    const char* target;
    const char* refusal;  // empty: written
  } cases[] = {
      {"new.bmp", ""},
      {"plain", ""},
      {"link", "it is a symbolic link; name a plain file or a new one"},
      {"null", "it is a symbolic link; name a plain file or a new one"},
      {"dir", "it is a directory"},
      {"fifo", "it is a FIFO, not a file"},
      {"device", root ? "it is a device, not a file" : ""},
      {"input", "it is the file being read; write to another name"},
      {"input-again", "it is the file being read; write to another name"},
      {"nowhere/new.bmp", "No such file or directory"},
  };
  for (const auto& c : cases) {
    if (std::string(c.target) == "device" && !root) continue;
    // Taken anew for each row, as rows that succeed add names: "new.bmp" is already there when
    // "plain" is written.
    const auto before = names();
    files::WriteError error;
    const bool written =
        files::write_whole_file(path(c.target), "new bytes", {.inputs = {path("input")}}, error);
    EXPECT_EQ(written, *c.refusal == '\0') << c.target;
    EXPECT_EQ(error.reason, c.refusal) << c.target;
    auto after = before;
    // For "plain" the name is already in the set and the insert changes nothing; for "new.bmp" it
    // adds the one name allowed to appear.
    if (written) after.insert(c.target);
    EXPECT_EQ(names(), after) << c.target << ": no temporary name left, nothing else new";
    if (written) {
      EXPECT_EQ(text(c.target), "new bytes") << c.target;
    }
  }
  EXPECT_EQ(fs::status(dir_ / "plain").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Writing through "link" would have changed this file.
  EXPECT_EQ(text("victim"), "not ours");
  EXPECT_EQ(text("input"), "read from");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  if (root) {
    EXPECT_TRUE(fs::is_character_file(dir_ / "device"));
  }
}

TEST_F(WriteFile, AReadOnlyFileIsRefused) {
  // Root passes permission checks, so the read-only mode would stop nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  std::ofstream(dir_ / "kept") << "old";
  fs::permissions(dir_ / "kept", fs::perms::owner_read);
  files::WriteError error;
  EXPECT_FALSE(files::write_whole_file(path("kept"), "new", {}, error));
  EXPECT_EQ(error.code, EACCES);
  EXPECT_EQ(text("kept"), "old");
}

TEST_F(WriteFile, OneWriterAtATimeWhereAsked) {
  files::WriteError error;
  auto first = files::OutputFile::create(path("show.mkv"), {.one_writer = true}, error);
  ASSERT_TRUE(first.has_value()) << error.reason;
  // `first` is still alive and uncommitted, so its claim on the name holds and the second create
  // must fail.
  EXPECT_FALSE(files::OutputFile::create(path("show.mkv"), {.one_writer = true}, error));
  EXPECT_EQ(error.reason, "another program is writing it now");
  // The claim is per name. This temporary object is dropped uncommitted at the end of the
  // statement, and the final names() check shows that it leaves no file.
  EXPECT_TRUE(files::OutputFile::create(path("other.mkv"), {.one_writer = true}, error));
  ASSERT_TRUE(first->commit(error)) << error.reason;
  // `first` still exists here, so it is the commit, not its destructor, that frees the name for
  // the next writer.
  EXPECT_TRUE(files::OutputFile::create(path("show.mkv"), {.one_writer = true}, error));
  EXPECT_EQ(names(), std::set<std::string>{"show.mkv"});
}

TEST_F(WriteFile, AWriterKilledMidwayLeavesTheOldFileAndNothingElse) {
  std::ofstream(dir_ / "plain") << "old";
  // A temporary name a killed writer of the named form left: its process is gone.
  std::ofstream(dir_ / "plain.4194305.0.tmp") << "left over";
  const pid_t child = fork();
  if (child == 0) {
    files::WriteError error;
    auto file = files::OutputFile::create(path("plain"), {}, error);
    const std::string block(1 << 20, 'x');
    // SIGKILL cannot be caught and no destructor runs, so the child gets no chance to clean up its
    // uncommitted megabyte.
    if (file && write(file->fd(), block.data(), block.size()) > 0) raise(SIGKILL);
    // Reached if create or write failed; the parent then sees a normal exit and its WIFSIGNALED
    // check fails. _exit keeps the child from running the test program's exit handlers.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(text("plain"), "old");
  // The leftover made before the fork must be gone as well, so opening an output for "plain" also
  // clears dead writers' temporary names.
  EXPECT_EQ(names(), std::set<std::string>{"plain"});
}

}  // namespace
