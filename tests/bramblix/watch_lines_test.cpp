// The lines bramblix writes while a show is watched: the notice that a faster clock silences the
// song, and a start order outside the song. (The progress line: progress_test.cpp.)
#include <gtest/gtest.h>

#include "watch_options.h"

namespace bramblix {
namespace {

TEST(SpeedNotice, OnlyAMachineClockOtherThanTheWallClockSilencesTheSong) {
  EXPECT_FALSE(speed_notice(1.0));
  EXPECT_EQ(speed_notice(4.0).value_or(""),
            "--speed 4: the song follows the machine clock, so there is no sound");
}

TEST(StartOrderError, NamesTheOrdersTheSongHas) {
  EXPECT_EQ(start_order_error(30, "ASTRELLC.MOD", 27),
            "--from 30: ASTRELLC.MOD has orders 0 to 26");
}

}  // namespace
}  // namespace bramblix
