// A resident player for in-process tests, set up the way the stand-in player does it: a
// TDVTInfo record in the resident segment, the far pointer to it just before an identifier,
// the install-check answer, and a command routine that records the commands it gets (command 2
// also advances the tick counter, as a playing song does).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "pc/shared.h"
#include "sync/dvt_info.h"
#include "torus_test_machine.h"

namespace torus_test {

// tickCounter (offset 293) lands on a 4-byte boundary.
inline constexpr pc::FarPtr kRecord{pc::kResidentSegment, 0x0013};
inline constexpr pc::FarPtr kIdentifier{pc::kResidentSegment, 0x0404};
inline constexpr pc::FarPtr kEntry{pc::kResidentSegment, 0x0800};

class FakePlayer {
 public:
  FakePlayer() {
    std::memset(kRecord.host(), 0, sizeof(TDVTInfo));
    Record()->entryPoint = {kEntry.off, kEntry.seg};
    const TFarPointer to_record{kRecord.off, kRecord.seg};
    std::memcpy((kIdentifier - 4).host(), &to_record, sizeof to_record);
    std::memcpy(kIdentifier.host(), "DVT", 4);
    pc::install_multiplex_answer({kDvtCheckAX, kDvtCheckBX, kDvtCheckCX, kDvtReplyAX, kDvtReplyBX,
                                  kDvtReplyCX, kIdentifier});
    pc::install_far_routine(kEntry, [this](std::uint16_t command) {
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

  static TDVTInfo* Record() { return pc::far_as<TDVTInfo>(kRecord); }
  void SetSeq(std::uint8_t seq) { pc::shared_store8(&Record()->seq, seq); }

  std::vector<std::uint16_t> commands;
};

}  // namespace torus_test
