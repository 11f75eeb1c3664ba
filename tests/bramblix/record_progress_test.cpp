// The recording's progress line and closing facts.
#include <gtest/gtest.h>

#include "record_progress.h"

namespace {

using player::RecordingProgress;

TEST(RecordProgress, TheShareDoneIsTheSongPositionOrTheFramesAgainstTheLength) {
  struct Case {
    RecordingProgress progress;
    const char* line;
  };
  // Row 32 of 64 puts order 12 at 12.5 of 25, hence 50%. With a start at order 11, order 13 is 2
  // of 14, or 14%, so 10 s spent leave 60. A nonzero length in frames takes over: 350 of 1400 is
  // 25%, where order 3 of 25 would give 12%.
  const Case cases[] = {
      {{"", 0, 4, 0, 25, 10, 0, 0.2}, "00:04    0%  10 frames  elapsed 0:00  about ?:?? to go"},
      {{"orbika.exe", 12, 32, 0, 25, 6000, 0, 25},
       "orbika.exe  12:32   50%  6000 frames  elapsed 0:25  about 0:25 to go"},
      {{"", 13, 0, 11, 25, 100, 0, 10}, "13:00   14%  100 frames  elapsed 0:10  about 1:00 to go"},
      {{"", 3, 0, 0, 25, 350, 1400, 5}, "03:00   25%  350 frames  elapsed 0:05  about 0:15 to go"},
      {{"", 25, 1, 0, 25, 14000, 0, 60},
       "25:01  100%  14000 frames  elapsed 1:00  about 0:00 to go"},
  };
  for (const Case& c : cases) EXPECT_EQ(player::format_recording_progress(c.progress), c.line);
}

TEST(RecordProgress, TheClosingFactsGiveLengthFramesAndSize) {
  // Megabytes here are decimal: 3,240,000 bytes divided twice by 1024 would print as 3.1.
  EXPECT_EQ(player::recording_facts(62.374, 4371, 3'240'000), "1:02.37, 4371 frames, 3.2 MB");
  EXPECT_EQ(player::recording_facts(0.5, 35, 999), "0:00.50, 35 frames, 0.0 MB");
}

}  // namespace
