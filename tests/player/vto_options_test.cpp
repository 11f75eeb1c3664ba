// The options file: what the loader writes is read back, and a faulty line is named.
#include <gtest/gtest.h>

#include <algorithm>

#include "vto_options.h"

namespace player {
namespace {

TEST(VtoOptions, TheLoadersFileReadsBackAsItsAnswers) {
  const std::string file =
      "/d:DMA-SB-MONO\r\n/f:44100\r\n/port: $230\r\n/irq:7\r\n/dma:3\r\n/v:64\r\n\r\n"
      "  ASTRELLC.MOD  /sh:RUNDALE.EXE\r\n";
  const VtoResult r = parse_vto(file);
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->device, "DMA-SB-MONO");
  EXPECT_FALSE(r.options->stereo());
  EXPECT_EQ(r.options->rate, 44100);
  EXPECT_EQ(r.options->port, "$230");
  EXPECT_EQ(r.options->irq, "7");
  EXPECT_EQ(r.options->dma, "3");
  EXPECT_EQ(r.options->volume, 64);
  EXPECT_EQ(r.options->song, "ASTRELLC.MOD");
  EXPECT_EQ(r.options->program, "RUNDALE.EXE");
}

TEST(VtoOptions, DefaultsAreTheLoadersFileForGusPort2Irq5Dma1) {
  const std::string file = format_vto(default_vto());
  EXPECT_EQ(file,
            "/d:GUS\r\n/f:22050\r\n/port: $220\r\n/irq:5\r\n/dma:1\r\n/v:80\r\n\r\n"
            "  ASTRELLC.MOD  /sh:RUNDALE.EXE\r\n");
  EXPECT_EQ(file.size(), 89u);
  const VtoResult r = parse_vto(file);
  ASSERT_TRUE(r.options);
  EXPECT_TRUE(r.options->stereo());
  EXPECT_EQ(format_vto(*r.options), file);
}

TEST(VtoOptions, DevicesChooseStereoOrMono) {
  for (const auto& [line, stereo] : {std::pair{"/d:GUS", true}, std::pair{"/d:DMA-SB-STEREO", true},
                                     std::pair{"/d:DMA-SB-MONO", false}}) {
    const VtoResult r = parse_vto(std::string(line) + "\nsong.mod\n");
    ASSERT_TRUE(r.options) << line;
    EXPECT_EQ(r.options->stereo(), stereo) << line;
  }
}

TEST(VtoOptions, EmptyAnswersAndBareLineFeedsAreAccepted) {
  const VtoResult r = parse_vto("/d:GUS\n/f:22050\n/port: $20\n/irq:\n/dma:\n/v:80\n\n  X.MOD\n");
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->port, "$20");
  EXPECT_EQ(r.options->irq, "");
  EXPECT_EQ(r.options->song, "X.MOD");
  EXPECT_EQ(r.options->program, "");  // none named: the command line must give one
}

struct Malformed {
  const char* text;
  int line;
};

TEST(VtoOptions, AMalformedFileNamesItsLine) {
  for (const Malformed& m : {
           Malformed{"/d:SB16\r\n  A.MOD  /sh:B.EXE\r\n", 1},
           Malformed{"/d:GUS\r\n/f:fast\r\n  A.MOD\r\n", 2},
           Malformed{"/d:GUS\r\n/f:1000000\r\n  A.MOD\r\n", 2},
           Malformed{"/d:GUS\r\n\r\n/x:1\r\n  A.MOD\r\n", 3}, Malformed{"/v:256\r\n  A.MOD\r\n", 1},
           Malformed{"/v:80\r\n  A.MOD  B.MOD\r\n", 2}, Malformed{"  A.MOD  /sh:\r\n", 1},
           Malformed{"/d:GUS\r\n/f:22050\r\n", 0},  // no song at all
       }) {
    const VtoResult r = parse_vto(m.text);
    EXPECT_FALSE(r.options) << m.text;
    EXPECT_EQ(r.error_line, m.line) << m.text;
    EXPECT_FALSE(r.error.empty()) << m.text;
  }
}

// A line that lost its option's slash reads as a song file; the second song's error then points
// back at it too.
TEST(VtoOptions, ASecondSongNamesTheLineOfTheFirst) {
  const VtoResult r = parse_vto("d:GUS\r\n/f:22050\r\n  ASTRELLC.MOD  /sh:RUNDALE.EXE\r\n");
  EXPECT_FALSE(r.options);
  EXPECT_EQ(r.error_line, 3);
  EXPECT_NE(r.error.find("line 1"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("d:GUS"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace player

namespace player {
namespace {

// A fault is shown with the bytes that make it: terminal escapes and other non-printable bytes
// as \xNN, so a file cannot drive the terminal the error is shown on.
TEST(VtoOptions, AFaultShowsNonPrintableBytesEscaped) {
  const VtoResult r = parse_vto("/v:80\r\n  SONG.MOD /x\x1b[2J\x07\xff\r\n");
  ASSERT_FALSE(r.options);
  EXPECT_EQ(r.error_line, 2);
  EXPECT_NE(r.error.find("/x\\x1b[2J\\x07\\xff"), std::string::npos) << r.error;
  EXPECT_EQ(
      std::count_if(r.error.begin(), r.error.end(), [](char c) { return c < 0x20 || c == 0x7f; }),
      0);
}

}  // namespace
}  // namespace player
