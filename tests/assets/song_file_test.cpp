#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "asset_bytes.h"
#include "fresh_directory.h"

namespace {

const std::filesystem::path kSong = ShowFile("ASTRELLC.MOD");

TEST(DefaultSong, LoadsAsAFourChannelSongOfTwoToFourMinutes) {
  xmp_context ctx = xmp_create_context();
  ASSERT_EQ(xmp_load_module(ctx, kSong.string().c_str()), 0);
  xmp_module_info info{};
  xmp_get_module_info(ctx, &info);
  EXPECT_EQ(info.mod->chn, 4);
  // The show waits for positions 4, 11, 13 and 25: all of them must be played.
  EXPECT_GE(info.mod->len, 26);
  ASSERT_EQ(xmp_start_player(ctx, 44100, 0), 0);
  xmp_frame_info frame{};
  xmp_get_frame_info(ctx, &frame);
  EXPECT_GE(frame.total_time, 120000);
  EXPECT_LE(frame.total_time, 240000);
  xmp_end_player(ctx);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
}

// Where the show's positions fall in time: an order lasts 7.68 s, but the torus's two (11 and
// 12) are the song's half-time section and last twice that, about 30 s between them.
TEST(DefaultSong, OrdersBeginWhenTheShowExpectsThem) {
  xmp_context ctx = xmp_create_context();
  ASSERT_EQ(xmp_load_module(ctx, kSong.string().c_str()), 0);
  ASSERT_EQ(xmp_start_player(ctx, 8000, XMP_FORMAT_MONO), 0);
  std::map<int, int> begins_ms;  // order -> the time it was first heard
  xmp_frame_info frame{};
  while (xmp_play_frame(ctx) == 0) {
    xmp_get_frame_info(ctx, &frame);
    if (frame.loop_count > 0) break;
    begins_ms.try_emplace(frame.pos, frame.time);
  }
  xmp_end_player(ctx);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
  const struct {
    int order, ms;
  } expected[] = {{2, 15360},  {4, 30720},   {6, 46080},   {9, 69120},  {11, 84480},
                  {12, 99840}, {13, 115200}, {23, 192000}, {25, 207360}};
  for (const auto& e : expected) {
    ASSERT_TRUE(begins_ms.contains(e.order)) << e.order;
    EXPECT_NEAR(begins_ms[e.order], e.ms, 40) << "order " << e.order;
  }
}

TEST(DefaultSong, IsMarkedMkAndUsesNoSyncEffect) {
  // Effect 8 is the player's sync mark; the song must never send one by accident.
  const auto b = ReadBytes(kSong);
  ASSERT_GT(b.size(), 1084u);
  EXPECT_EQ(std::string(b.begin() + 1080, b.begin() + 1084), "M.K.");
  const int patterns = 1 + *std::max_element(b.begin() + 952, b.begin() + 1080);
  ASSERT_GE(b.size(), 1084u + 1024u * static_cast<std::size_t>(patterns));
  for (int p = 0; p < patterns; ++p) {
    for (int cell = 0; cell < 256; ++cell) {
      const std::size_t at = 1084 + 1024 * static_cast<std::size_t>(p) + 4 * cell;
      EXPECT_NE(b[at + 2] & 0x0F, 8)
          << "pattern " << p << " row " << cell / 4 << " channel " << cell % 4;
    }
  }
}

TEST(SongGenerator, ComposesTheSameBytesEveryRun) {
  const test_support::FreshDirectory dir;
  ASSERT_EQ(std::system((std::string(MAKE_SONG) + " " + dir.path().string()).c_str()), 0);
  EXPECT_EQ(ReadBytes(dir / "ASTRELLC.MOD"), ReadBytes(kSong));
}

}  // namespace
