// The show from start to end, headless and fast, with its screen events captured: the parts run
// in their order, each picture and fade reaches the screen, and the show ends in text mode. It
// runs twice: with our sibling parts in the show directory, and without them (the bare show).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fresh_directory.h"
#include "picture_format/bmphead.h"
#include "png/png_image.h"

namespace fs = std::filesystem;

namespace {

struct EventRun {
  std::string what;  // "PROGRAM-EVENT"
  int count;
  bool operator==(const EventRun&) const = default;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const EventRun& r) {
  return os << r.what << " x" << r.count;
}

const char* const kSiblings[] = {"astrell.exe", "nimbro.exe", "quellan.exe", "caldur.exe"};

bool IsSibling(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::find(std::begin(kSiblings), std::end(kSiblings), name) != std::end(kSiblings);
}

// The parameter: whether the sibling parts are in the show directory.
class ShowRun : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "show");
    // The built show, without any options file a developer may have left there.
    for (const auto& e : fs::directory_iterator(BRAMBLIX_SHOW_DIR)) {
      const std::string name = e.path().filename().string();
      if (name == "BRAMBLIX.VTO" || (!GetParam() && IsSibling(name))) continue;
      fs::create_symlink(e.path(), dir_ / "show" / e.path().filename());
    }
    if (GetParam()) {
#ifndef BRAMBLIX_SIBLINGS_PLACED
      GTEST_SKIP() << "the build does not place the sibling parts (BRAMBLIX_SIBLINGS is off)";
#endif
      for (const char* sibling : kSiblings) {
        ASSERT_TRUE(fs::exists(dir_ / "show" / sibling)) << sibling << " was not built";
      }
    }
  }
  int run_show(const std::string& speed = "20", const std::string& capture = "capture") {
    const std::string command = "cd '" + (dir_ / "show").string() +
                                "' && env -u DISPLAY -u BRAMBLIX_MACHINE_FD ./bramblix --headless "
                                "--speed " +
                                speed + " --capture '" + (dir_ / capture).string() + "' >'" +
                                (dir_ / "out.txt").string() + "' 2>&1 </dev/null";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  std::vector<std::string> captures(const std::string& capture = "capture") {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / capture)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string output() {
    std::ifstream in(dir_ / "out.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  test_support::FreshDirectory dir_;
};

// "PROGRAM-EVENT" of a capture file name.
std::string event_of(const std::string& name) {
  return name.substr(7, name.size() - 7 - 4);
}
std::string program_of(const std::string& name) {
  const std::string what = event_of(name);
  return what.substr(0, what.find('-'));
}

// The events in order, consecutive repeats counted together.
std::vector<EventRun> runs_of(const std::vector<std::string>& names) {
  std::vector<EventRun> runs;
  for (const std::string& name : names) {
    const std::string what = event_of(name);
    if (!runs.empty() && runs.back().what == what) {
      ++runs.back().count;
    } else {
      runs.push_back({what, 1});
    }
  }
  return runs;
}

// The picture file's pixels as the screen shows them: rows bottom-up in the file.
std::array<std::uint8_t, 64000> screen_of_bmp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::array<std::uint8_t, 64000> screen{};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      screen[y * 320 + x] =
          static_cast<std::uint8_t>(bytes.at(kPixelDataOffset + (199 - y) * 320 + x));
    }
  }
  return screen;
}

struct Screen {
  std::array<std::uint8_t, 64000> pixels{};
  std::array<std::uint8_t, 768> palette{};
};

TEST_P(ShowRun, PlaysEveryPartInOrderAndEndsInTextMode) {
  ASSERT_EQ(run_show(), 0) << output();
  const std::vector<std::string> all = captures();
  // The system's own steps are the same with or without the siblings.
  std::vector<std::string> names;
  std::vector<std::string> programs;  // every program that drew, in order, repeats merged
  for (const std::string& name : all) {
    if (programs.empty() || programs.back() != program_of(name)) {
      programs.push_back(program_of(name));
    }
    if (!IsSibling(program_of(name) + ".exe")) names.push_back(name);
  }
  std::vector<EventRun> runs = runs_of(names);

  ASSERT_GE(runs.size(), 5u) << ::testing::PrintToString(runs);
  EXPECT_EQ(runs[4].what, "orbika-copy");
  EXPECT_GT(runs[4].count, 10) << "the torus turns for many frames";
  runs[4].count = 0;
  const std::vector<EventRun> expected = {
      {"rundale-dac", 1}, {"rundale-leave", 1}, {"rundale-dac", 1},  {"rundale-leave", 1},
      {"orbika-copy", 0}, {"orbika-leave", 1},  {"vespin-dac", 439}, {"vespin-leave", 1},
      {"rundale-dac", 1}, {"rundale-leave", 1}};
  EXPECT_EQ(runs, expected);

  // The DAC load comes before the rows are read: the whole picture is on the screen when it
  // leaves, exactly as the file holds it.
  const char* pictures[] = {"presents.bmp", "munch.bmp", "end.bmp"};
  int picture = 0;
  for (const std::string& name : names) {
    if (name.find("rundale-leave") == std::string::npos) continue;
    std::array<std::uint8_t, 64000> pixels{};
    std::array<std::uint8_t, 768> palette{};
    ASSERT_TRUE(png::read_indexed_png((dir_ / "capture" / name).string(), pixels, palette));
    EXPECT_EQ(pixels, screen_of_bmp(dir_ / "show" / pictures[picture])) << name;
    ++picture;
  }
  EXPECT_EQ(picture, 3);

  if (!GetParam()) {
    EXPECT_EQ(names.size(), all.size()) << "no sibling drew";
    return;
  }
  // Each sibling at its place in the show, drawing frame after frame.
  const std::vector<std::string> order = {"astrell", "rundale", "nimbro", "quellan", "rundale",
                                          "orbika",  "vespin",  "caldur", "vespin",  "rundale"};
  EXPECT_EQ(programs, order);
  for (const char* sibling : {"astrell", "nimbro", "quellan", "caldur"}) {
    const auto frames = std::count_if(all.begin(), all.end(), [&](const std::string& name) {
      return event_of(name) == std::string(sibling) + "-copy";
    });
    EXPECT_GT(frames, 10) << sibling;
  }

  // caldur's first frame is the screen the picture fade left, and it leaves a black screen.
  auto read = [&](const std::string& name) {
    Screen s;
    EXPECT_TRUE(png::read_indexed_png((dir_ / "capture" / name).string(), s.pixels, s.palette));
    return s;
  };
  const auto first_caldur = std::find_if(
      all.begin(), all.end(), [](const std::string& name) { return program_of(name) == "caldur"; });
  ASSERT_NE(first_caldur, all.end());
  ASSERT_NE(first_caldur, all.begin());
  EXPECT_EQ(event_of(*first_caldur), "caldur-copy");
  const Screen left = read(*(first_caldur - 1));
  const Screen found = read(*first_caldur);
  EXPECT_EQ(found.pixels, left.pixels);
  EXPECT_EQ(found.palette, left.palette);
  const auto vespin_leave = std::find_if(all.begin(), all.end(), [](const std::string& name) {
    return event_of(name) == "vespin-leave";
  });
  ASSERT_NE(vespin_leave, all.end());
  const Screen black = read(*vespin_leave);
  EXPECT_EQ(black.pixels, decltype(black.pixels){});
  EXPECT_EQ(black.palette, decltype(black.palette){});
}

std::string bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// On the virtual clock the show is a function of its input alone: two runs capture the same
// events, the same number of torus frames (one a retrace over the part's length) and the same
// pictures, byte for byte.
TEST_P(ShowRun, OnTheVirtualClockEveryRunCapturesTheSame) {
  ASSERT_EQ(run_show("max", "first"), 0) << output();
  ASSERT_EQ(run_show("max", "second"), 0) << output();
  const std::vector<std::string> names = captures("first");
  ASSERT_EQ(names, captures("second"));
  const auto torus_frames = std::count_if(names.begin(), names.end(), [](const std::string& n) {
    return n.ends_with("-orbika-copy.png");
  });
  // Positions 11 to 13 of the default song, the torus's own half-time section: 2 orders of 64
  // rows of 12 ticks at 125 BPM, 30.72 s, and 70.086 frames a second.
  EXPECT_NEAR(torus_frames, 2153, 3);
  for (const std::string& name : names) {
    ASSERT_EQ(bytes_of(dir_ / "first" / name), bytes_of(dir_ / "second" / name)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Show, ShowRun, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("WithSiblings") : std::string("Bare");
                         });

}  // namespace
