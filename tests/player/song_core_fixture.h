// A player core over a small module made by the test, with its record placed as the resident
// area places it (tickCounter 4-byte aligned), for tests that drive the core by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/player_core.h"
#include "player/song.h"
#include "test_mod.h"

namespace player_test {

inline constexpr int kCoreRate = 22050;

class SongCoreTest : public ::testing::Test {
 protected:
  // Loads `mod` for stereo mixing at kCoreRate, with the record's soundVolume at `volume`.
  void load(const TestMod& mod, std::uint8_t volume) {
    bytes_ = mod.bytes();
    std::string why;
    song_ = player::Song::load(bytes_, kCoreRate, true, why);
    ASSERT_TRUE(song_) << why;
    // Placed so that tickCounter (offset 293) is 4-byte aligned, as in the resident area.
    record_ = reinterpret_cast<TDVTInfo*>(storage_ + 3);
    record_->soundVolume = volume;
    core_ = std::make_unique<player::PlayerCore>(*song_, record_);
  }

  alignas(16) std::uint8_t storage_[sizeof(TDVTInfo) + 16]{};
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<player::Song> song_;
  TDVTInfo* record_ = nullptr;
  std::unique_ptr<player::PlayerCore> core_;
};

}  // namespace player_test
