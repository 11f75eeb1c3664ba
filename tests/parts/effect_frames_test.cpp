// A part's frames depend only on the song moments it is given: two runs through the same
// moments (frames dropped on the way included) draw the same screens with the same palettes.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "parts/astrell_stars.h"
#include "parts/caldur_credits.h"
#include "parts/nimbro_tunnel.h"
#include "parts/quellan_plasma.h"

namespace {

struct Maker {
  const char* name;
  std::function<std::unique_ptr<parts::Effect>()> make;
};

[[maybe_unused]] void PrintTo(const Maker& maker, std::ostream* os) {
  *os << maker.name;
}

// Song moments of a part that starts at row 40 of an order and sees two order changes, with
// the machine dropping frames now and then (the clock jumping ahead).
std::vector<parts::SongMoment> Moments() {
  std::vector<parts::SongMoment> moments;
  parts::SongFollower follower({9, 0});
  int line = 6 * 64 + 40;
  for (std::uint32_t frame = 0; frame < 400; ++frame) {
    line += frame % 37 == 0 ? 3 : frame % 4 == 0 ? 1 : 0;
    parts::SongMoment m;
    const parts::SongPosition now{static_cast<std::uint8_t>(line / 64),
                                  static_cast<std::uint8_t>(line % 64)};
    if (!follower.Next(frame, true, now, 0, m)) break;
    moments.push_back(m);
  }
  return moments;
}

// A fingerprint of each frame: its screen and palette hashed together.
std::vector<std::uint64_t> Frames(parts::Effect& effect,
                                  const std::vector<parts::SongMoment>& moments) {
  std::array<std::uint8_t, parts::kScreenBytes> screen{};
  effect.MakeStartScreen(screen.data());
  effect.Begin(screen.data());
  std::vector<std::uint64_t> prints;
  for (const parts::SongMoment& m : moments) {
    effect.Draw(m, screen.data());
    std::uint64_t h = 1469598103934665603u;
    for (std::uint8_t b : screen) h = (h ^ b) * 1099511628211u;
    for (std::uint8_t b : effect.palette()) h = (h ^ b) * 1099511628211u;
    prints.push_back(h);
  }
  return prints;
}

class EffectFrames : public ::testing::TestWithParam<Maker> {};

TEST_P(EffectFrames, SameMomentsGiveTheSameFrames) {
  const std::vector<parts::SongMoment> moments = Moments();
  ASSERT_GT(moments.back().section, 1) << "the moments cross two order changes";
  auto first = GetParam().make();
  auto second = GetParam().make();
  const std::vector<std::uint64_t> a = Frames(*first, moments);
  EXPECT_EQ(a, Frames(*second, moments));
  // And the picture moves.
  EXPECT_NE(a[100], a[101]);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, EffectFrames,
    ::testing::Values(Maker{"astrell", [] { return std::make_unique<parts::AstrellStars>(); }},
                      Maker{"nimbro", [] { return std::make_unique<parts::NimbroTunnel>(); }},
                      Maker{"quellan", [] { return std::make_unique<parts::QuellanPlasma>(); }},
                      Maker{"caldur", [] { return std::make_unique<parts::CaldurCredits>(); }}),
    [](const ::testing::TestParamInfo<Maker>& info) { return std::string(info.param.name); });

}  // namespace
