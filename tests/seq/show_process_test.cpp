// RUNDALE as a process, in a show directory of test siblings, with a stand-in player or none.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "show_dir.h"

namespace {

using Log = std::vector<std::string>;

const char* const kSiblings[] = {"astrell", "nimbro", "quellan", "orbika", "vespin"};
const char* const kPictures[] = {"presents.bmp", "munch.bmp", "end.bmp"};

void SetUpShow(ShowDir& dir, const std::string& missing_picture = "") {
  dir.Link("rundale.exe");
  for (const char* s : kSiblings) dir.Sibling(s);
  for (const char* p : kPictures) {
    if (p != missing_picture) dir.Picture(p, picture_file::Make());
  }
}

// The stand-in player moves seq on by one every 10 ms of wall time (14 frames at speed 20).
std::string WithPlayer(const std::string& program) {
  return std::string(FAKE_PLAYER) + " \"$SHOW_LOG\" 20 14 " + program;
}

// The log without the player's own lines.
Log Steps(Log log) {
  log.erase(std::remove_if(log.begin(), log.end(),
                           [](const auto& l) {
                             return l.starts_with("seq ") || l.starts_with("mode ") || l == "ended";
                           }),
            log.end());
  return log;
}

std::ptrdiff_t Where(const Log& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) - log.begin();
}

// The parts run in their order, each picture held until its song position: nimbro starts only
// once seq has reached 4, orbika once it has reached 11, and the show ends at 25.
TEST(ShowProcess, RunsThePartsInOrderAndHoldsEachPicture) {
  ShowDir dir;
  SetUpShow(dir);
  const auto r = dir.Run(WithPlayer("rundale.exe"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Steps(r.log),
            (Log{"command 3", "command 0", "astrell", "nimbro", "quellan", "orbika", "vespin"}));
  EXPECT_GT(Where(r.log, "nimbro"), Where(r.log, "seq 4"));
  EXPECT_GT(Where(r.log, "orbika"), Where(r.log, "seq 11"));
  EXPECT_LT(Where(r.log, "seq 25"), Where(r.log, "ended"));
  EXPECT_LT(Where(r.log, "mode 03h"), Where(r.log, "ended"));
  EXPECT_LT(Where(r.log, "ended"), static_cast<std::ptrdiff_t>(r.log.size()));
}

// A picture that cannot be opened: its message on standard output, status 1, and nothing after
// it (no later part, no further command to the player, no return to text mode).
TEST(ShowProcess, MissingPictureEndsTheShowWithItsMessage) {
  const struct {
    const char* picture;
    Log parts_run;
  } cases[] = {
      {"presents.bmp", {"command 3", "command 0", "astrell"}},
      {"munch.bmp", {"command 3", "command 0", "astrell", "nimbro", "quellan"}},
      {"end.bmp", {"command 3", "command 0", "astrell", "nimbro", "quellan", "orbika", "vespin"}},
  };
  for (const auto& c : cases) {
    ShowDir dir;
    SetUpShow(dir, c.picture);
    const auto r = dir.Run(WithPlayer("rundale.exe"));
    EXPECT_EQ(r.status, 1) << c.picture;
    EXPECT_EQ(r.out, std::string("Can't open ") + c.picture + "\n");
    EXPECT_EQ(Steps(r.log), c.parts_run) << c.picture;
    EXPECT_LT(Where(r.log, "mode 13h"), static_cast<std::ptrdiff_t>(r.log.size())) << c.picture;
  }
}

// What is under a picture's name but no file (a FIFO, a directory) is read as no picture at
// all: the show ends with the same message, instead of blocking at the picture.
TEST(ShowProcess, APictureThatIsNoFileEndsTheShowAsAMissingOne) {
  for (const char* kind : {"fifo", "directory"}) {
    ShowDir dir;
    SetUpShow(dir, "presents.bmp");
    const auto path = dir.path() / "presents.bmp";
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      std::filesystem::create_directory(path);
    }
    const auto r = dir.Run("timeout 20 " + WithPlayer("rundale.exe"));
    EXPECT_EQ(r.status, 1) << kind;
    EXPECT_EQ(r.out, "Can't open presents.bmp\n") << kind;
    EXPECT_EQ(Steps(r.log), (Log{"command 3", "command 0", "astrell"})) << kind;
  }
}

// Missing parts are skipped without a word.
TEST(ShowProcess, MissingPartsAreSkipped) {
  ShowDir dir;
  dir.Link("rundale.exe");
  dir.Sibling("nimbro");
  for (const char* p : kPictures) dir.Picture(p, picture_file::Make());
  const auto r = dir.Run(WithPlayer("rundale.exe"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Steps(r.log), (Log{"command 3", "command 0", "nimbro"}));
}

// Started on its own, RUNDALE is a slide show: it says so once and moves on at each key.
TEST(ShowProcess, WithoutAPlayerEachPictureWaitsForAKey) {
  ShowDir dir;
  SetUpShow(dir);
  const auto r = dir.Run("./rundale.exe --headless --speed 20", "abc");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.log, (Log{"astrell", "nimbro", "quellan", "orbika", "vespin"}));
  const auto told = r.err.find("no module player");
  ASSERT_NE(told, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("no module player", told + 1), std::string::npos) << r.err;
}

}  // namespace
