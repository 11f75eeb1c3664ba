// A resident player for in-process tests, set up the way the stand-in player does it: a
// TDVTInfo record in the resident segment, the far pointer to it just before an identifier,
// the install-check answer, and a command routine that records the commands it gets (command 2
// also advances the tick counter, as a playing song does).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "dvt_record/dvt_info.h"
#include "fake_resident_player.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "pc/shared.h"

namespace torus_test {

class FakePlayer {
 public:
  FakePlayer() {
    fake_player::Install([this](std::uint16_t command) {
      commands.push_back(command);
      if (command == 2) pc::shared_fetch_add32(&Record()->tickCounter, 1);
    });
  }
  ~FakePlayer() {
    pc::remove_far_routine();
    pc::remove_multiplex_answer();
  }
  FakePlayer(const FakePlayer&) = delete;
  FakePlayer& operator=(const FakePlayer&) = delete;

  static TDVTInfo* Record() { return pc::far_as<TDVTInfo>(fake_player::kRecord); }
  void SetSeq(std::uint8_t seq) { pc::shared_store8(&Record()->seq, seq); }

  std::vector<std::uint16_t> commands;
};

}  // namespace torus_test
