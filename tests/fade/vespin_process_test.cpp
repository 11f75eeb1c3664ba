// vespin.exe as a process: its exit codes and messages, and CALDUR run at its end.
#include <gtest/gtest.h>

#include "show_dir.h"

namespace {

TEST(VespinProcess, ExitCodesMessagesAndCaldur) {
  const struct {
    const char* what;
    bool picture, caldur;
    int status;
    const char* out;
    std::vector<std::string> log;
  } cases[] = {
      {"whole run", true, true, 0, "", {"caldur"}},
      {"no caldur.exe", true, false, 0, "", {}},
      {"no caldur.bmp", false, true, 1, "Can't open caldur.bmp\n", {}},
  };
  for (const auto& c : cases) {
    // A new ShowDir for each case, so a picture or a sibling program set up for one case cannot
    // serve the next.
    ShowDir dir;
    dir.Link("vespin.exe");
    if (c.picture) dir.Picture("caldur.bmp", picture_file::Make());
    // A run of this program shows as "caldur" in r.log. Its absence still expects status 0, while
    // a missing picture expects an empty log although the program is there.
    if (c.caldur) dir.Sibling("caldur");
    const auto r = dir.Run("./vespin.exe --headless --speed 50");
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.log, c.log) << c.what;
  }
}

TEST(VespinProcess, OutOfMemoryIsReported) {
  ShowDir dir;
  dir.Link("vespin.exe");
  dir.Picture("caldur.bmp", picture_file::Make());
  // 60000 bytes cannot hold one 320 x 200 screen of 64000, so memory fails although the picture
  // exists.
  const auto r = dir.Run("BRAMBLIX_HEAP_LIMIT=60000 ./vespin.exe --headless --speed 50");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "Can't allocate memory.\n");
}

}  // namespace
