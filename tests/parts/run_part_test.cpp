// Each of our parts runs until the song reaches its end position, or without a player for its
// fixed time, and leaves the screen as the show's next step expects.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "fake_resident_player.h"
#include "gfx/mcganew.h"
#include "parts/astrell_stars.h"
#include "parts/caldur_credits.h"
#include "parts/nimbro_tunnel.h"
#include "parts/quellan_plasma.h"
#include "parts/run_part.h"
#include "parts/song_plan.h"
#include "pc/pc.h"
#include "pc/testing.h"
#include "sync/cdvt.h"

namespace {

using namespace std::chrono_literals;

struct Part {
  const char* name;
  std::function<std::unique_ptr<parts::Effect>()> make;
  parts::PartPlan plan;
};

[[maybe_unused]] void PrintTo(const Part& part, std::ostream* os) {
  *os << part.name;
}

const Part kParts[] = {
    {"astrell",
     [] { return std::make_unique<parts::AstrellStars>(); },
     {.end = parts::kAstrellEnd}},
    {"nimbro", [] { return std::make_unique<parts::NimbroTunnel>(); }, {.end = parts::kNimbroEnd}},
    {"quellan",
     [] { return std::make_unique<parts::QuellanPlasma>(); },
     {.end = parts::kQuellanEnd}},
    {"caldur",
     [] { return std::make_unique<parts::CaldurCredits>(); },
     {.end = parts::kCaldurEnd, .continue_screen = true}},
};

class RunPartTest : public ::testing::TestWithParam<Part> {
 protected:
  void StartMachine(double speed, bool unpaced, bool virtual_clock = false) {
    pc::test::start_machine(
        {.headless = true, .speed = speed, .virtual_clock = virtual_clock, .unpaced = unpaced});
    pc::set_heap_size(65536);
    CDVT::DVTInfo = {};  // no player known yet
  }
  void TearDown() override {
    pc::remove_far_routine();
    pc::test::stop_machine();
  }
  // The screen as the part leaves it: text mode, or for caldur mode 13h on black.
  void ExpectLeftScreen() {
    if (GetParam().plan.continue_screen) {
      EXPECT_EQ(pc::video_mode(), 0x13);
      for (std::uint32_t i = 0; i < parts::kScreenBytes; ++i) {
        ASSERT_EQ(pc::kVideoMemory[i], 0) << "pixel " << i;
      }
      EXPECT_EQ(pc::dac(), (std::array<std::uint8_t, 768>{}));
    } else {
      EXPECT_EQ(pc::video_mode(), 0x03);
    }
  }
};

TEST_P(RunPartTest, EndsWhenTheSongReachesItsPosition) {
  StartMachine(1.0, true);
  TDVTInfo* record = fake_player::Install([](std::uint16_t) {});
  const parts::SongPosition end = GetParam().plan.end;
  // Just before the end: one row earlier.
  const int before = end.seq * 64 + end.row - 1;
  pc::shared_store8(&record->seq, static_cast<std::uint8_t>(before / 64));
  pc::shared_store8(&record->pos, static_cast<std::uint8_t>(before % 64));
  if (GetParam().plan.continue_screen) MCGANEW::start_MCGA();

  auto effect = GetParam().make();
  auto run =
      std::async(std::launch::async, [&] { return parts::RunPart(*effect, GetParam().plan); });
  EXPECT_EQ(run.wait_for(300ms), std::future_status::timeout) << "left a row before its end";
  pc::shared_store8(&record->seq, end.seq);
  pc::shared_store8(&record->pos, end.row);
  ASSERT_EQ(run.wait_for(20s), std::future_status::ready) << "still running at its end";
  const parts::PartRun result = run.get();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_GT(result.frames, 0u);
  ExpectLeftScreen();
}

TEST_P(RunPartTest, WithoutAPlayerShowsItselfForAboutTenSeconds) {
  // In text mode (caldur makes its own start screen), on the virtual clock: the length in machine
  // time, whatever the host's load does to a frame's cost.
  StartMachine(1.0, false, true);
  auto effect = GetParam().make();
  const std::int64_t start = pc::machine_ns();
  const parts::PartRun result = parts::RunPart(*effect, GetParam().plan);
  const double seconds = static_cast<double>(pc::machine_ns() - start) / 1e9;
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_GT(result.frames, 0u);
  EXPECT_LE(result.frames, parts::kFramesWithoutPlayer);
  // 700 frames paced by the 70 Hz retrace take 10 s; dropped frames end it at 12 s.
  EXPECT_GE(seconds, 9.5);
  EXPECT_LE(seconds, 13.0);
  ExpectLeftScreen();
}

INSTANTIATE_TEST_SUITE_P(Parts, RunPartTest, ::testing::ValuesIn(kParts),
                         [](const ::testing::TestParamInfo<Part>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

namespace {

TEST(RunPart, WithoutMemoryForItsScreenBufferSaysSoAndEnds) {
  pc::test::start_machine({.headless = true});
  pc::set_heap_size(32000);
  parts::QuellanPlasma effect;
  ::testing::internal::CaptureStderr();
  const parts::PartRun run = parts::RunPart(effect, {.name = "quellan", .end = {9, 0}});
  const std::string said = ::testing::internal::GetCapturedStderr();
  pc::test::stop_machine();
  EXPECT_EQ(run.exit_code, 203);
  EXPECT_EQ(run.frames, 0u);
  EXPECT_EQ(said, "quellan: not enough memory for its 64000-byte screen buffer\n");
}

}  // namespace
