// The guarded reader: regular files only, never waiting on a FIFO, the cap checked before reading.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/read_file.h"
#include "fresh_directory.h"

namespace {

namespace fs = std::filesystem;

class ReadFile : public ::testing::Test {
 protected:
  test_support::FreshDirectory dir_;
};

TEST_F(ReadFile, TakesRegularFilesOnlyAndNoMoreThanItsCap) {
  std::ofstream(dir_ / "small") << "twelve bytes";
  std::ofstream(dir_ / "sparse").close();
  // The cast comes before the shift because 3 << 30 does not fit a 32-bit int.
  fs::resize_file(dir_ / "sparse", std::uintmax_t{3} << 30);  // 3 GiB, none of it on the disk
  fs::create_directory(dir_ / "dir");
  // Nothing opens this FIFO for writing, so a plain blocking open for reading would hang the test
  // here.
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero");
  const struct {
    const char* name;
    const char* refusal;  // empty: read
  } cases[] = {
      {"small", ""},
      {"sparse", "it is larger than 64 MiB"},
      {"dir", "it is a directory, not a file"},
      {"fifo", "it is not a regular file"},
      {"zero", "it is not a regular file"},
      {"missing", "No such file or directory"},
  };
  for (const auto& c : cases) {
    // New for each case: a successful read must leave it empty, which a reason kept from the row
    // before would hide.
    std::string why;
    const auto bytes =
        files::read_regular_file((dir_ / c.name).string(), files::kMaxSongBytes, why);
    EXPECT_EQ(bytes.has_value(), *c.refusal == '\0') << c.name;
    EXPECT_EQ(why, c.refusal) << c.name;
  }
  std::string why;
  // The cap is inclusive: the 12-byte file is refused at 11 and read whole at 12.
  EXPECT_EQ(files::read_regular_file((dir_ / "small").string(), 11, why), std::nullopt);
  EXPECT_EQ(files::read_regular_file((dir_ / "small").string(), 12, why), "twelve bytes");
  // The start of a file however large: a picture's header.
  EXPECT_EQ(files::read_regular_file_start((dir_ / "small").string(), 6, why), "twelve");
  // The 3 GiB file refused above is accepted here, since the count bounds what is read and the
  // file's size is no reason to refuse.
  const auto start = files::read_regular_file_start((dir_ / "sparse").string(), 1 << 20, why);
  ASSERT_TRUE(start.has_value()) << why;
  EXPECT_EQ(start->size(), std::size_t{1} << 20);
}

TEST_F(ReadFile, OpensWhatIsNoRegularFileAsAMissingOne) {
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  std::ofstream(dir_ / "plain") << "x";
  std::string why;
  // Cleared first, so that the ENOENT below must come from this call.
  errno = 0;
  EXPECT_EQ(files::open_regular_file((dir_ / "fifo").string(), O_RDONLY, why), -1);
  EXPECT_EQ(errno, ENOENT);
  const int fd = files::open_regular_file((dir_ / "plain").string(), O_RDONLY, why);
  ASSERT_GE(fd, 0);
  // Status flags and descriptor flags are read by different fcntl commands. Later reads on the
  // descriptor must block as usual, and a program started by exec must not inherit it.
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  close(fd);
}

}  // namespace
