// What the host shows of the machine: the window's title and the rate of copies to video memory.
#include <gtest/gtest.h>

#include "sync_view.h"

namespace {

TEST(SyncView, TitleNamesTheProgramTheSongAndThePosition) {
  EXPECT_EQ(host::window_title("orbika.exe", "", 11, 32),
            "bramblix \u2014 orbika.exe \u2014 11:32");
  EXPECT_EQ(host::window_title("orbika.exe", "astrell calling", 11, 32),
            "bramblix \u2014 orbika.exe \u2014 astrell calling \u2014 11:32");
  EXPECT_EQ(host::window_title("rundale.exe", "", 4, 5), "bramblix \u2014 rundale.exe \u2014 4:05");
  EXPECT_EQ(host::window_title("spinring.exe", "", std::nullopt, std::nullopt),
            "bramblix \u2014 spinring.exe");  // a program on its own: no song
  EXPECT_EQ(host::window_title("", "", 0, 0), "bramblix \u2014 0:00");
}

TEST(SyncView, CopyRateCountsPerSecondOfMachineTime) {
  host::CopyRate rate;
  EXPECT_EQ(rate.update(100, 0), 0);
  EXPECT_EQ(rate.update(110, 250'000'000), 0);  // under half a second: not yet
  EXPECT_DOUBLE_EQ(rate.update(135, 500'000'000), 70);
  EXPECT_DOUBLE_EQ(rate.update(140, 600'000'000), 70);  // held until the next half second
  EXPECT_NEAR(rate.update(140, 1'100'000'000), 5 / 0.6, 1e-9);
}

}  // namespace
