// The check of the show directory: one line for each kind of file that will not show as its
// author expects, none for good ones; and bramblix --check and the same lines before the show.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include <stb_image_write.h>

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
       "presents.bmp: 24 bits per pixel; the show reads 8. Convert it: mv presents.bmp "
       "presents.bmp.orig && ./bramblix-picture presents.bmp.orig presents.bmp"},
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
       "with it. Convert it: mv caldur.bmp caldur.bmp.orig && ./bramblix-picture --black-first "
       "caldur.bmp.orig caldur.bmp"},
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
                                "BRAMBLIX_MACHINE_FD timeout -s KILL 60 '" + BRAMBLIX_PLAYER +
                                "' --headless " + args + " >out.txt 2>err.txt </dev/null";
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
  EXPECT_NE(out_.find("bramblix: CALDUR.BMP: cannot be read (it is a directory, not a file); "
                      "the picture fade will end at once"),
            std::string::npos)
      << out_;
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

// The show's first program must be there to start: --check says so, and fails.
TEST_F(ShowCheckRun, CheckAloneNamesAProgramThatCannotStartAndExitsOne) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* args;
    const char* says;
  } cases[] = {
      {"missing", [](const fs::path& dir) { fs::remove(dir / "rundale.exe"); }, "--check",
       "bramblix: RUNDALE.EXE: missing; bramblix cannot start the show without it"},
      {"not executable",
       [](const fs::path& dir) { fs::permissions(dir / "rundale.exe", fs::perms::owner_read); },
       "--check", "bramblix: rundale.exe: not a program bramblix can start"},
      {"named on the command line", [](const fs::path&) {}, "--check NOSUCH.EXE",
       "bramblix: NOSUCH.EXE: missing"},
  };
  for (const auto& c : cases) {
    c.make(dir_.path());
    EXPECT_EQ(Run(c.args), 1) << c.what << ": " << out_ << err_;
    EXPECT_EQ(out_.rfind(c.says, 0), 0u) << c.what << ": " << out_;
    EXPECT_EQ(Lines(out_), 2) << c.what << ": " << out_;  // and the song's title
    fs::remove(dir_ / "rundale.exe");
    SetUp();  // the program back as it was
  }
}

// What is under the song's or a picture's name but no file to read (a FIFO, a device, a
// directory, a file far larger than a song) is one line, for --check and before the show alike,
// and nothing waits on it or reads it to its end.
enum class NoFile { kFifo, kDevZero, kDirectory, kSparse };

TEST_F(ShowCheckRun, NothingThatIsNoFileIsRead) {
  using enum NoFile;
  const struct {
    const char* name;
    NoFile kind;
    const char* says;
  } cases[] = {
      {"ASTRELLC.MOD", kFifo, "ASTRELLC.MOD: cannot be read (it is not a regular file)"},
      {"ASTRELLC.MOD", kDevZero, "ASTRELLC.MOD: cannot be read (it is not a regular file)"},
      {"ASTRELLC.MOD", kDirectory, "ASTRELLC.MOD: cannot be read (it is a directory, not a file)"},
      {"ASTRELLC.MOD", kSparse, "ASTRELLC.MOD: cannot be read (it is larger than 64 MiB)"},
      {"presents.bmp", kFifo, "presents.bmp: cannot be read (it is not a regular file)"},
      {"munch.bmp", kDevZero, "munch.bmp: cannot be read (it is not a regular file)"},
  };
  for (const auto& c : cases) {
    const fs::path path = dir_ / c.name;
    fs::remove(path);
    switch (c.kind) {
      case NoFile::kFifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
      case NoFile::kDevZero:
        fs::create_symlink("/dev/zero", path);
        break;
      case NoFile::kDirectory:
        fs::create_directory(path);
        break;
      case NoFile::kSparse:
        std::ofstream(path).close();
        fs::resize_file(path, std::uintmax_t{3} << 30);
        break;
    }
    const bool song = std::string(c.name) == "ASTRELLC.MOD";
    EXPECT_EQ(Run("--check"), 1) << c.name << ": " << err_;
    EXPECT_NE(out_.find("bramblix: " + std::string(c.says)), std::string::npos) << out_;
    EXPECT_EQ(Lines(out_), song ? 1 : 2) << out_;  // with a song to read, its title too
    // Before the show: a song that cannot be read stops it in one line; a picture's line comes
    // before the show, which then goes on.
    EXPECT_EQ(Run(""), song ? 1 : 7) << c.name << ": " << err_;
    EXPECT_NE(err_.find(song ? "cannot read the song" : c.says), std::string::npos) << err_;
    fs::remove_all(path);
    SetUp();  // the file back as it was
  }
}

// A BMP of another layout than the show's, made the way image editors write them.
struct BmpLayout {
  int width = 320, height = 200, bits = 8;
  std::uint32_t compression = 0, header = 40;
  std::uint32_t pixels_at = 0;  // 0: right after the colour table
  std::uint32_t colours = 256;  // table entries, for up to 8 bits a pixel
};
Bytes Bmp(const BmpLayout& l) {
  Bytes b;
  const auto put = [&b](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const std::uint32_t rows = static_cast<std::uint32_t>(std::abs(l.height));
  const std::uint32_t stride = (static_cast<std::uint32_t>(l.width * l.bits) + 31) / 32 * 4;
  const bool core = l.header == 12;
  const std::uint32_t entries = l.bits <= 8 ? l.colours : 0;
  const std::uint32_t masks = l.compression == 3 && l.header == 40 ? 12 : 0;
  const std::uint32_t table_end = 14 + l.header + masks + entries * (core ? 3 : 4);
  const std::uint32_t pixels_at = l.pixels_at != 0 ? l.pixels_at : table_end;
  b.push_back('B');
  b.push_back('M');
  put(pixels_at + stride * rows, 4);
  put(0, 4);
  put(pixels_at, 4);
  put(l.header, 4);
  put(static_cast<std::uint32_t>(l.width), core ? 2 : 4);
  put(static_cast<std::uint32_t>(l.height), core ? 2 : 4);
  put(1, 2);
  put(static_cast<std::uint32_t>(l.bits), 2);
  if (!core) {
    put(l.compression, 4);
    put(stride * rows, 4);
    put(2835, 4);
    put(2835, 4);
    put(entries, 4);
    put(0, 4);
    b.resize(14 + l.header);
    if (l.compression == 3) {  // red, green, blue masks (5-6-5, or 8-8-8 in 32 bits) at 54
      const bool wide = l.bits == 32;
      const std::uint32_t at = 14 + 40;
      b.resize(std::max<std::size_t>(b.size(), at + 12));
      const std::uint32_t m[] = {wide ? 0xFF0000u : 0xF800u, wide ? 0xFF00u : 0x7E0u,
                                 wide ? 0xFFu : 0x1Fu};
      for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 4; ++k) b[at + 4 * i + k] = static_cast<std::uint8_t>(m[i] >> (8 * k));
      }
    }
  }
  for (std::uint32_t i = 0; i < entries; ++i) {
    b.push_back(static_cast<std::uint8_t>(i * 7));
    b.push_back(static_cast<std::uint8_t>(i * 3));
    b.push_back(static_cast<std::uint8_t>(i * 5));
    if (!core) b.push_back(0);
  }
  b.resize(pixels_at, 0);
  for (std::uint32_t y = 0; y < rows; ++y) {
    for (std::uint32_t x = 0; x < stride; ++x)
      b.push_back(static_cast<std::uint8_t>((x + y) % 200));
  }
  return b;
}

Bytes Encoded(bool png) {
  std::vector<std::uint8_t> rgb(64 * 48 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i % 251);
  Bytes out;
  const auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                  static_cast<std::uint8_t*>(data) + size);
  };
  if (png) {
    stbi_write_png_to_func(append, &out, 64, 48, 3, rgb.data(), 64 * 3);
  } else {
    stbi_write_jpg_to_func(append, &out, 64, 48, 3, rgb.data(), 90);
  }
  return out;
}

// The check's advice works: a picture it says to convert converts (and is then one the show
// shows as drawn); one the converter cannot read is to be made again from its image.
TEST_F(ShowCheckRun, EveryPictureTheCheckSaysToConvertConverts) {
  fs::create_symlink(BRAMBLIX_PICTURE, dir_ / "bramblix-picture");
  const auto fade = bramblix::PictureReader::kFade;
  const struct {
    const char* what;
    Bytes bytes;
    bool converts;
    bramblix::PictureReader reader = bramblix::PictureReader::kSequencer;
  } cases[] = {
      {"24 bits, 640 x 480", Bmp({.width = 640, .height = 480, .bits = 24}), true},
      {"24 bits, top row first", Bmp({.height = -200, .bits = 24}), true},
      {"top row first", Bmp({.height = -200}), true},
      {"a 12-byte header", Bmp({.header = 12}), true},
      {"a 108-byte header", Bmp({.header = 108}), true},
      {"a 124-byte header", Bmp({.header = 124}), true},
      {"4 bits", Bmp({.bits = 4, .colours = 16}), true},
      {"1 bit", Bmp({.bits = 1, .colours = 2}), true},
      {"16 bits", Bmp({.bits = 16}), true},
      {"16 bits in bit fields", Bmp({.bits = 16, .compression = 3}), true},
      {"32 bits in bit fields", Bmp({.bits = 32, .compression = 3}), true},
      {"pixels far on", Bmp({.pixels_at = 40000}), true},
      {"pixels beyond a small table", SmallTable(40), true},
      {"colour 0 not black", ColourZero(40), true, fade},
      {"a PNG named .bmp", Encoded(true), true},
      {"a JPEG named .bmp", Encoded(false), true},
      {"8 bits in bit fields", Bmp({.compression = 3}), false},
      {"JPEG inside", Bmp({.compression = 4}), false},
      {"a 64-byte header", Bmp({.header = 64}), false},
      {"RLE8", Bmp({.compression = 1}), false},
  };
  const std::string name = "presents.bmp";
  for (const auto& c : cases) {
    const auto line = bramblix::picture_problem(name, c.bytes, c.reader);
    ASSERT_TRUE(line) << c.what;
    const auto advice = line->find("Convert it: ");
    EXPECT_EQ(advice != std::string::npos, c.converts) << c.what << ": " << *line;
    if (advice == std::string::npos) {
      EXPECT_NE(line->find("Make it from your image"), std::string::npos) << *line;
      continue;
    }
    Write(name, c.bytes);
    fs::remove(dir_ / (name + ".orig"));
    const std::string command = "cd '" + dir_.path().string() + "' && " +
                                line->substr(advice + 12) + " >/dev/null 2>err.txt";
    EXPECT_EQ(std::system(command.c_str()), 0) << c.what << ": " << dir_.read("err.txt");
    const std::string text = dir_.read(name);
    const Bytes made(text.begin(), text.end());
    const auto after = bramblix::picture_problem(name, made, c.reader);
    EXPECT_FALSE(after) << c.what << ": " << after.value_or("");
  }
}

}  // namespace
