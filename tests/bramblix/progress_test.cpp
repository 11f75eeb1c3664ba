// The progress line of a show and of a recording, and what a recording says it wrote.
#include <gtest/gtest.h>

#include "progress.h"

namespace {

using bramblix::Progress;

TEST(Progress, AShowSaysWhatRunsWhereTheSongIsAndHowLongToGo) {
  struct Case {
    Progress progress;
    const char* line;
  };
  const Case cases[] = {
      {{"rundale.exe", 0, 0, 0.0}, "rundale.exe  00:00  elapsed 0:00  about ?:?? to go"},
      // 11.5 orders in 69 s: 6 s an order, 13.5 orders left.
      {{"orbika.exe", 11, 32, 69.0}, "orbika.exe  11:32  elapsed 1:09  about 1:21 to go"},
      // Started at 11: 1 order in 10 s, 13 left.
      {{"orbika.exe", 12, 0, 10.0, 11}, "orbika.exe  12:00  elapsed 0:10  about 2:10 to go"},
      {{"", 25, 3, 150.4}, "25:03  elapsed 2:30  about 0:00 to go"},
      {{"spinring.exe", 2, 0, 12.0, 0, 4}, "spinring.exe  02:00  elapsed 0:12  about 0:12 to go"},
      // A song that never reaches the end order: no time to go to tell.
      {{"rundale.exe", 17, 10, 611.0, 0, 25, std::nullopt, 0, "", false},
       "rundale.exe  17:10  elapsed 10:11  time to go unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(bramblix::format_progress(c.progress), c.line);
}

TEST(Progress, ARecordingsShareIsTheSongPositionOrTheFramesAgainstTheLength) {
  struct Case {
    Progress progress;
    const char* line;
  };
  const Case cases[] = {
      {{"", 0, 4, 0.2, 0, 25, 10}, "00:04    0%  10 frames  elapsed 0:00  about ?:?? to go"},
      {{"orbika.exe", 12, 32, 25, 0, 25, 6000},
       "orbika.exe  12:32   50%  6000 frames  elapsed 0:25  about 0:25 to go"},
      {{"", 13, 0, 10, 11, 25, 100}, "13:00   14%  100 frames  elapsed 0:10  about 1:00 to go"},
      {{"", 3, 0, 5, 0, 25, 350, 1400}, "03:00   25%  350 frames  elapsed 0:05  about 0:15 to go"},
      {{"", 25, 1, 60, 0, 25, 14000}, "25:01  100%  14000 frames  elapsed 1:00  about 0:00 to go"},
      {{"", 17, 0, 40, 0, 25, 9000, 0, "", false},
       "17:00  9000 frames  elapsed 0:40  time to go unknown"},
      {{"", 17, 0, 40, 0, 25, 9000, 18000, "", false},
       "17:00   50%  9000 frames  elapsed 0:40  about 0:40 to go"},
  };
  for (const Case& c : cases) EXPECT_EQ(bramblix::format_progress(c.progress), c.line);
}

TEST(Progress, TheClosingFactsGiveLengthFramesAndSize) {
  EXPECT_EQ(bramblix::recording_facts(62.374, 4371, 3'240'000), "1:02.37, 4371 frames, 3.2 MB");
  EXPECT_EQ(bramblix::recording_facts(0.5, 35, 999), "0:00.50, 35 frames, 0.0 MB");
}

}  // namespace
