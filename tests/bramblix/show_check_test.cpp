// The check of the show directory: one line for each kind of file that will not show as its
// author expects, none for good ones; and bramblix --check and the same lines before the show.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "fresh_directory.h"
#include "picture_file.h"
#include "show_check.h"
#include "test_mod.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The good picture with one 32-bit header field changed.
Bytes WithField(std::size_t at, std::int32_t value) {
  Bytes b = picture_file::Make();
  std::memcpy(&b[at], &value, sizeof value);
  return b;
}
Bytes WithBits(int bits) {
  Bytes b = picture_file::Make();
  b[28] = static_cast<std::uint8_t>(bits);
  return b;
}
Bytes Truncated(std::size_t size) {
  Bytes b = picture_file::Make();
  b.resize(size);
  return b;
}
Bytes Text(const std::string& s) {
  return {s.begin(), s.end()};
}
// A colour table of 16 entries (rows at 118), with pixels that use only those or not.
Bytes SmallTable(int highest_colour) {
  return picture_file::Make(118, picture_file::DefaultColour, [highest_colour](int x, int y) {
    return static_cast<std::uint8_t>((x + y) % (highest_colour + 1));
  });
}
// The fade picture's colour 0: (2, 3, 1) shows black on the 6-bit DAC, (0, 40, 0) does not.
Bytes ColourZero(std::uint8_t green) {
  return picture_file::Make(1078, [green](int i) {
    return i == 0 ? picture_file::Bgr{1, green, 2} : picture_file::DefaultColour(i);
  });
}

Bytes Song(int positions) {
  return player_test::TestMod(1, std::vector<std::uint8_t>(positions, 0)).bytes();
}
// A Fast Tracker II module of 30 positions: one empty pattern, no instruments.
Bytes XmSong() {
  std::string x = "Extended Module: ";
  x += std::string("xm test").append(13, '\0') + '\x1a' + std::string("bramblix").append(12, '\0');
  x += std::string("\x04\x01", 2);
  const std::uint16_t fields[] = {30, 0, 4, 1, 0, 1, 6, 125};  // length .. BPM
  x += std::string("\x14\x01\0\0", 4);                         // header size 276
  for (std::uint16_t f : fields)
    x += std::string{static_cast<char>(f & 0xFF), static_cast<char>(f >> 8)};
  x += std::string(256, '\0');                    // order table
  x += std::string("\x09\0\0\0\0\x40\0\0\0", 9);  // pattern: 64 rows, no data
  return Text(x);
}

TEST(ShowCheck, OneLineForEachKindOfBadFile) {
  using Check = std::function<std::optional<std::string>()>;
  const auto picture = [](const char* name, Bytes b,
                          bramblix::PictureReader reader = bramblix::PictureReader::kSequencer) {
    return Check([=] { return bramblix::picture_problem(name, b, reader); });
  };
  const auto song = [](const char* name, Bytes b) {
    return Check([=] { return bramblix::check_song(name, b).problem; });
  };
  const auto fade = bramblix::PictureReader::kFade;
  const struct {
    const char* what;
    Check check;
    const char* says;  // a part of the line; nullptr when there must be none
  } cases[] = {
      {"a good picture", picture("presents.bmp", picture_file::Make()), nullptr},
      {"a good fade picture", picture("caldur.bmp", ColourZero(3), fade), nullptr},
      {"a small table its pixels keep to", picture("end.bmp", SmallTable(15)), nullptr},
      {"24 bits", picture("presents.bmp", WithBits(24)),
       "presents.bmp: 24 bits per pixel; the show reads 8. Convert it: ./bramblix-picture "
       "presents.bmp presents.bmp"},
      {"a PNG named .bmp", picture("munch.bmp", Text("\x89PNG\r\n\x1a\nrest")),
       "munch.bmp: a PNG image, not a BMP"},
      {"a JPEG named .bmp", picture("munch.bmp", Text("\xFF\xD8\xFF\xE0rest")), "a JPEG image"},
      {"not an image", picture("end.bmp", Text("hello")), "end.bmp: not a BMP file"},
      {"cut short in the rows", picture("end.bmp", Truncated(30000)),
       "end.bmp: cut short: 30000 of the 65078 bytes the show reads"},
      {"cut short in the header", picture("end.bmp", Truncated(40)), "cut short at 40 bytes"},
      {"wrong size", picture("munch.bmp", WithField(18, 640)),
       "munch.bmp: 640 x 200 pixels; the show reads 320 x 200"},
      {"upside down", picture("munch.bmp", WithField(22, -200)), "rows stored top first"},
      {"compressed", picture("end.bmp", WithField(30, 1)),
       "end.bmp: RLE8-compressed; the show reads uncompressed. Make it from your image"},
      {"a newer header", picture("end.bmp", WithField(14, 124)),
       "a 124-byte information header; the show reads the 40-byte one"},
      {"pixels too far on", picture("end.bmp", WithField(10, 40000)),
       "its pixels start at offset 40000; the show finds them only below 32768"},
      {"pixels beyond a small table", picture("end.bmp", SmallTable(40)),
       "its colour table has 16 entries but its pixels use colour 40"},
      {"fade picture with colour 0 not black", picture("caldur.bmp", ColourZero(40), fade),
       "caldur.bmp: colour 0 is not black; the half of the screen not being shown would be filled "
       "with it. Convert it: ./bramblix-picture --black-first caldur.bmp caldur.bmp"},
      {"missing picture",
       [] { return std::optional(bramblix::missing_picture("presents.bmp", {})); },
       "presents.bmp: missing; the show will stop there with \"Can't open presents.bmp\""},
      {"missing fade picture",
       [] { return std::optional(bramblix::missing_picture("caldur.bmp", fade)); },
       "the picture fade will end at once with \"Can't open caldur.bmp\""},
      {"a good song", song("ASTRELLC.MOD", Song(26)), nullptr},
      {"a short song", song("ASTRELLC.MOD", Song(18)),
       "ASTRELLC.MOD: 18 positions; the show waits for position 25, holding end.bmp for ever"},
      {"a very short song", song("ASTRELLC.MOD", Song(12)),
       "waits for position 13, running the torus for ever"},
      {"a song of another format", song("SONG.XM", XmSong()), "SONG.XM: not a ProTracker module"},
      {"not a song", song("ASTRELLC.MOD", Text(std::string(2000, 'z'))),
       "ASTRELLC.MOD: not a ProTracker module"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> line = c.check();
    if (!c.says) {
      EXPECT_FALSE(line) << c.what << ": " << *line;
      continue;
    }
    ASSERT_TRUE(line) << c.what;
    EXPECT_NE(line->find(c.says), std::string::npos) << c.what << ": " << *line;
    EXPECT_EQ(line->find('\n'), std::string::npos) << c.what;
  }
}

// bramblix in a directory of its own: --check alone, and the show's start.
class ShowCheckRun : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"presents.bmp", "munch.bmp", "end.bmp", "caldur.bmp"}) {
      Write(name, picture_file::Make(1078, [](int i) {
              return i == 0 ? picture_file::Bgr{0, 0, 0} : picture_file::DefaultColour(i);
            }));
    }
    Write("ASTRELLC.MOD", Song(26));
    // The show's sequencer stood in for by a script: it shows the show was started.
    Write("rundale.exe", Text("#!/bin/sh\ntouch started\nexit 7\n"));
    fs::permissions(dir_ / "rundale.exe", fs::perms::owner_all);
  }
  void Write(const std::string& name, const Bytes& bytes) { dir_.write(name, bytes); }
  int Run(const std::string& args) {
    const std::string command = "cd '" + dir_.path().string() + "' && env -u DISPLAY -u " +
                                "BRAMBLIX_MACHINE_FD '" + BRAMBLIX_PLAYER + "' --headless " + args +
                                " >out.txt 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    out_ = dir_.read("out.txt");
    err_ = dir_.read("err.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  static int Lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
  }

  test_support::FreshDirectory dir_;
  std::string out_, err_;
};

TEST_F(ShowCheckRun, CheckAloneSaysNothingForAGoodDirectoryAndExitsZero) {
  EXPECT_EQ(Run("--check"), 0) << out_ << err_;
  EXPECT_EQ(
      out_,
      "bramblix: the four pictures and ASTRELLC.MOD (\"test song\") are ready for the show\n");
  EXPECT_FALSE(fs::exists(dir_ / "started"));
}

TEST_F(ShowCheckRun, CheckAloneNamesEachBadFileAndExitsOne) {
  fs::remove(dir_ / "munch.bmp");
  Write("end.bmp", WithBits(24));
  Write("ASTRELLC.MOD", Song(18));
  fs::remove(dir_ / "caldur.bmp");
  fs::create_directory(dir_ / "CALDUR.BMP");
  EXPECT_EQ(Run("--check"), 1);
  EXPECT_EQ(Lines(out_), 5) << out_;  // a line for each, and the song's title
  EXPECT_NE(out_.find("bramblix: the song ASTRELLC.MOD is \"test song\"\n"), std::string::npos)
      << out_;
  EXPECT_NE(out_.find("bramblix: CALDUR.BMP: not a file"), std::string::npos) << out_;
  EXPECT_NE(out_.find("bramblix: munch.bmp: missing"), std::string::npos) << out_;
  EXPECT_NE(out_.find("bramblix: end.bmp: 24 bits per pixel"), std::string::npos) << out_;
  EXPECT_NE(out_.find("bramblix: ASTRELLC.MOD: 18 positions"), std::string::npos) << out_;
  EXPECT_FALSE(fs::exists(dir_ / "started"));
}

TEST_F(ShowCheckRun, TheShowStartsAfterTheLinesAsBefore) {
  Write("presents.bmp", WithBits(24));
  EXPECT_EQ(Run(""), 7) << err_;  // the sequencer's own exit status
  EXPECT_TRUE(fs::exists(dir_ / "started"));
  EXPECT_NE(err_.find("bramblix: presents.bmp: 24 bits per pixel"), std::string::npos) << err_;
  EXPECT_EQ(Lines(err_), 2) << err_;  // and the notice that BRAMBLIX.VTO is absent
}

}  // namespace
