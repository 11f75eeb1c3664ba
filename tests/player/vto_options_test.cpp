// The options file: what the loader writes is read back, and a faulty line is named.
#include <gtest/gtest.h>

#include <algorithm>

#include "loader/options_text.h"
#include "player/vto_options.h"

namespace player {
namespace {

// Every field of what `text` reads as against `expected`.
void ExpectReadsAs(const std::string& text, const VtoOptions& expected) {
  const VtoResult r = parse_vto(text);
  ASSERT_TRUE(r.options) << r.error << " in:\n" << text;
  const VtoOptions& o = *r.options;
  EXPECT_EQ(o.device, expected.device);
  EXPECT_EQ(o.stereo(), expected.stereo()) << o.device;
  EXPECT_EQ(o.rate, expected.rate);
  EXPECT_EQ(o.port, expected.port);
  EXPECT_EQ(o.irq, expected.irq);
  EXPECT_EQ(o.dma, expected.dma);
  EXPECT_EQ(o.volume, expected.volume);
  EXPECT_EQ(o.song, expected.song);
  EXPECT_EQ(o.program, expected.program);
}

TEST(VtoOptions, EveryLineReadsBack) {
  ExpectReadsAs(
      "/d:DMA-SB-MONO\r\n/f:44100\r\n/port: $230\r\n/irq:7\r\n/dma:3\r\n/v:64\r\n\r\n"
      "  ASTRELLC.MOD  /sh:RUNDALE.EXE\r\n",
      {"DMA-SB-MONO", 44100, "$230", "7", "3", 64, "ASTRELLC.MOD", "RUNDALE.EXE"});
}

// The file the loader itself writes, for each card of its menu.
TEST(VtoOptions, TheLoadersFileReadsBackAsItsAnswers) {
  const struct {
    std::uint8_t card;
    const char* device;
  } cards[] = {{1, "GUS"}, {2, "DMA-SB-STEREO"}, {3, "DMA-SB-MONO"}};
  for (const auto& c : cards) {
    SCOPED_TRACE(c.device);
    ExpectReadsAs(loader::MakeOptionsText(c.card, "4", "11", "0"),
                  {c.device, 22050, "$240", "11", "0", 80, "ASTRELLC.MOD", "RUNDALE.EXE"});
  }
}

TEST(VtoOptions, DefaultsAreTheLoadersFileForGusPort2Irq5Dma1) {
  ExpectReadsAs(loader::MakeOptionsText(1, "2", "5", "1"), default_vto());
  EXPECT_TRUE(default_vto().stereo());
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
