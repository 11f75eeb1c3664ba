// What a part makes of the song positions it sees, frame by frame.
#include <gtest/gtest.h>

#include "parts/song_moment.h"

namespace {

using parts::SongFollower;
using parts::SongMoment;
using parts::SongPosition;

// Each case holds the follower at a position before the end, then releases it at or past the end.
// In the third case the song jumps from 5,40 to 7,0 and never shows 6,32, so a test for equality
// with the end would miss it.
TEST(SongFollower, EndsOnReachingOrPassingItsPosition) {
  const struct {
    SongPosition end, held, released;
  } cases[] = {{{2, 0}, {1, 63}, {2, 0}},
               {{6, 32}, {6, 31}, {6, 32}},
               {{6, 32}, {5, 40}, {7, 0}},
               {{23, 0}, {22, 63}, {24, 5}}};
  for (const auto& c : cases) {
    SongFollower follower(c.end);
    SongMoment m;
    EXPECT_TRUE(follower.Next(0, true, c.held, 0, m)) << int{c.end.seq} << "," << int{c.end.row};
    // An order has 64 rows: from 5,40 to 6,32 this gives 64 + 32 - 40 = 56 rows left.
    EXPECT_EQ(m.rows_left, (c.end.seq - c.held.seq) * 64 + c.end.row - c.held.row);
    EXPECT_FALSE(follower.Next(1, true, c.released, 0, m))
        << int{c.end.seq} << "," << int{c.end.row};
  }
}

TEST(SongFollower, CountsOrdersAndBeatsAndCatchesUpWithTheSong) {
  SongFollower follower({9, 0});
  SongMoment m;
  ASSERT_TRUE(follower.Next(0, true, {6, 40}, 0, m));
  EXPECT_EQ(m.section, 0);
  EXPECT_EQ(m.clock, 0);
  // One frame a row would be slow: the clock keeps up with the rows heard (8.41 frames a row).
  ASSERT_TRUE(follower.Next(1, true, {6, 50}, 0, m));
  // Ten rows on from row 40: 10 * 841 / 100 = 84 in whole numbers, although only one frame has
  // passed.
  EXPECT_EQ(m.clock, 84);
  EXPECT_EQ(m.beat_frame, 0) << "row 48 began a beat";
  ASSERT_TRUE(follower.Next(2, true, {6, 50}, 0, m));
  EXPECT_EQ(m.clock, 85) << "one frame on, the same row";
  ASSERT_TRUE(follower.Next(3, true, {7, 0}, 0, m));
  EXPECT_EQ(m.section, 1);
  EXPECT_EQ(m.section_frame, 0);
  EXPECT_EQ(m.beat_frame, 0);
  // Counted from the starting row, not from the last call: row 40 to the next order is 24 rows,
  // giving 201.
  EXPECT_EQ(m.clock, 24 * 841 / 100);
  ASSERT_TRUE(follower.Next(4, true, {3, 0}, 0, m)) << "a jump back is a new order too";
  EXPECT_EQ(m.section, 2);
}

TEST(SongFollower, WithoutAPlayerShowsItselfForAFixedTime) {
  SongFollower follower({2, 0});
  SongMoment m;
  ASSERT_TRUE(follower.Next(0, false, {}, 0, m));
  EXPECT_FALSE(m.player);
  ASSERT_TRUE(follower.Next(parts::kFramesPerSection, false, {}, 0, m));
  EXPECT_EQ(m.section, 1) << "sections stand in for orders";
  ASSERT_TRUE(follower.Next(parts::kFramesWithoutPlayer - 1, false, {}, 0, m));
  EXPECT_FALSE(follower.Next(parts::kFramesWithoutPlayer, false, {}, 0, m));
  // Frame 10 is far below the frame limit, so only the elapsed time can end the part here.
  EXPECT_FALSE(follower.Next(10, false, {}, parts::kTimeWithoutPlayerNs, m))
      << "ends in time even when frames were dropped";
}

}  // namespace
