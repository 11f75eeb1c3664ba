// A player core and its stream on a machine of the test's own, with the song of one order.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pc/shared.h"
#include "pc/testing.h"
#include "player/player_core.h"
#include "player/stream_driver.h"
#include "test_mod.h"

namespace player {

constexpr int kRate = 22050;
constexpr std::int64_t kTickNs = 20'000'000;  // one tick at the default 125 BPM

class StreamFixture {
 protected:
  void start(bool virtual_clock) {
    pc::test::start_machine({.headless = true, .virtual_clock = virtual_clock});
    bytes_ = player_test::TestMod(1, {0}).bytes();
    std::string why;
    song_ = Song::load(bytes_, kRate, true, why);
    ASSERT_TRUE(song_) << why;
    record_ = reinterpret_cast<TDVTInfo*>(storage_ + 3);
    core_ = std::make_unique<PlayerCore>(*song_, record_);
  }
  void stop() {
    driver_.reset();
    pc::test::stop_machine();
  }
  std::uint32_t ticks() const { return pc::shared_load32(&record_->tickCounter); }
  void wait_for_ticks(std::uint32_t n) {
    for (int i = 0; i < 2000 && ticks() < n; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(ticks(), n);
  }

  alignas(16) std::uint8_t storage_[sizeof(TDVTInfo) + 16]{};
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<Song> song_;
  TDVTInfo* record_ = nullptr;
  std::unique_ptr<PlayerCore> core_;
  std::unique_ptr<StreamDriver> driver_;
};

}  // namespace player
