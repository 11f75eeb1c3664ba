// The options file: what the loader writes is read back, and a faulty line is named.
#include <gtest/gtest.h>

#include "loader/options_text.h"
#include "vto_options.h"

namespace player {
namespace {

TEST(VtoOptions, EveryLineReadsBack) {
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

// The file the loader itself writes, for each card of its menu.
TEST(VtoOptions, TheLoadersFileReadsBackAsItsAnswers) {
  const struct {
    std::uint8_t card;
    const char* device;
    bool stereo;
  } cards[] = {{1, "GUS", true}, {2, "DMA-SB-STEREO", true}, {3, "DMA-SB-MONO", false}};
  for (const auto& c : cards) {
    const VtoResult r = parse_vto(loader::MakeOptionsText(c.card, "4", "11", "0"));
    ASSERT_TRUE(r.options) << "card " << int{c.card} << ": " << r.error;
    EXPECT_EQ(r.options->device, c.device);
    EXPECT_EQ(r.options->stereo(), c.stereo) << c.device;
    EXPECT_EQ(r.options->rate, 22050);
    EXPECT_EQ(r.options->port, "$240");
    EXPECT_EQ(r.options->irq, "11");
    EXPECT_EQ(r.options->dma, "0");
    EXPECT_EQ(r.options->volume, 80);
    EXPECT_EQ(r.options->song, "ASTRELLC.MOD");
    EXPECT_EQ(r.options->program, "RUNDALE.EXE");
  }
}

TEST(VtoOptions, DefaultsAreTheLoadersFileForGusPort2Irq5Dma1) {
  const VtoResult r = parse_vto(loader::MakeOptionsText(1, "2", "5", "1"));
  ASSERT_TRUE(r.options) << r.error;
  const VtoOptions d = default_vto();
  EXPECT_EQ(r.options->device, d.device);
  EXPECT_EQ(r.options->rate, d.rate);
  EXPECT_EQ(r.options->port, d.port);
  EXPECT_EQ(r.options->irq, d.irq);
  EXPECT_EQ(r.options->dma, d.dma);
  EXPECT_EQ(r.options->volume, d.volume);
  EXPECT_EQ(r.options->song, d.song);
  EXPECT_EQ(r.options->program, d.program);
  EXPECT_TRUE(d.stereo());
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
