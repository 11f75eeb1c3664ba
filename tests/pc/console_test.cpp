/*
 * Checks the console's key poll, line input and text attribute. The input tests put a pipe with
 * known text in place of file descriptor 0, so the poll and the line reader see exactly those
 * bytes and then the end of input. Because the descriptor is shared by the whole process, it is
 * put back when each pipe object goes out of scope.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "pc/pc.h"
#include "pc/testing.h"

namespace {

// Standard input replaced by a pipe for the length of a test.
class PipedStdin {
 public:
  explicit PipedStdin(const std::string& text) {
    saved_ = dup(STDIN_FILENO);
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    // The whole text is written before anything reads it, so it must fit in the pipe's buffer or
    // this write would block.
    EXPECT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // With no write end left open, a reader gets the end of input after the text instead of
    // waiting for more.
    close(fds[1]);
    dup2(fds[0], STDIN_FILENO);
    close(fds[0]);
  }
  ~PipedStdin() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

TEST(Console, KeyPollLeavesTheKeyWaiting) {
  pc::test::start_machine();
  {
    PipedStdin in("x");
    EXPECT_TRUE(pc::console::key_pressed());
    EXPECT_TRUE(pc::console::key_pressed()) << "polling does not consume the key";
    char c = 0;
    // Reads the descriptor directly, so no stdio buffer can take or hold back the byte that the
    // polls left.
    ASSERT_EQ(read(STDIN_FILENO, &c, 1), 1);
    EXPECT_EQ(c, 'x');
    EXPECT_FALSE(pc::console::key_pressed());
  }
  {
    PipedStdin empty("");
    EXPECT_FALSE(pc::console::key_pressed()) << "the end of input is no key";
  }
  pc::test::stop_machine();
}

TEST(Console, ReadLineTakesOneLineWithoutItsEnd) {
  PipedStdin in("first\r\nsecond\nlast");
  // The end-of-file flag on stdin outlasts a change of descriptor, so it is cleared before the
  // reads and again after them.
  std::clearerr(stdin);
  std::string line;
  ASSERT_TRUE(pc::console::read_line(line));
  EXPECT_EQ(line, "first");
  ASSERT_TRUE(pc::console::read_line(line));
  EXPECT_EQ(line, "second");
  // The last line has no newline but still counts as a line; only the read after it fails.
  ASSERT_TRUE(pc::console::read_line(line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(pc::console::read_line(line));
  std::clearerr(stdin);
}

// Line input takes no more than its line: what follows stays waiting for the key poll (and for
// any program run next).
TEST(Console, LineInputLeavesWhatFollowsWaiting) {
  pc::test::start_machine();
  {
    PipedStdin in("12\nx");
    std::string line;
    ASSERT_TRUE(pc::console::read_line(line));
    EXPECT_EQ(line, "12");
    EXPECT_TRUE(pc::console::key_pressed());
    EXPECT_TRUE(pc::console::take_key());
    EXPECT_FALSE(pc::console::key_pressed());
  }
  pc::test::stop_machine();
}

TEST(Console, AttributeIsKeptAndResetToNormal) {
  pc::console::set_attribute(15);
  EXPECT_EQ(pc::console::attribute(), 15);
  pc::console::reset_window_and_attribute();
  EXPECT_EQ(pc::console::attribute(), pc::console::kNormalAttribute);
  EXPECT_FALSE(pc::console::colours_enabled()) << "ctest's standard output is not a terminal";
}

}  // namespace
