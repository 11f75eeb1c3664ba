// A stand-in for the resident player inside a test machine: a record in the resident area, the
// install-check answer and a command routine that records what it is sent.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "pc/machine.h"
#include "pc/regs.h"
#include "pc/shared.h"
#include "sync/cdvt.h"
#include "sync/dvt_info.h"
#include "sync/torus_dvt.h"

namespace sync_test {

inline constexpr pc::FarPtr kRecordAt{pc::kResidentSegment, 0x0103};
inline constexpr pc::FarPtr kIdentifierAt{pc::kResidentSegment, 0x0010};
inline constexpr pc::FarPtr kEntryAt{pc::kResidentSegment, 0x0800};

enum class Reply { kPlayer, kWrongCX, kNone };

class PlayerSyncTest : public ::testing::Test {
 public:
  static TDVTInfo* record() { return pc::far_as<TDVTInfo>(kRecordAt); }
  static std::uint32_t ticks() { return pc::shared_load32(&record()->tickCounter); }

 protected:
  void SetUp() override {
    pc::Options options;  // the header's designated-initializer default trips -Wextra
    options.headless = true;
    pc::test::start_machine(options);
    CDVT::DVTInfo = {};
    CDVT::DVTAppIdFound = {};
    TorusDVT::DVTFound = false;
    TorusDVT::DVTInfo = {};
    TorusDVT::DVTAppIdFound = {};
    TorusDVT::DVTEntry = {};
    std::memset(record(), 0, sizeof(TDVTInfo));
    record()->entryPoint = {kEntryAt.off, kEntryAt.seg};
    const pc::FarPtr before = kIdentifierAt - 4;
    before[0] = kRecordAt.off & 0xFF;
    before[1] = kRecordAt.off >> 8;
    before[2] = kRecordAt.seg & 0xFF;
    before[3] = kRecordAt.seg >> 8;
    pc::set_interrupt_hook([this](int number, pc::REGS& regs, pc::SREGS& segs) {
      if (number == 0x2F) {
        ++interrupts_2f;
        last_in = regs;
        last_es = segs.es;
      }
      return false;
    });
    pc::install_far_routine(kEntryAt, [this](std::uint16_t command) {
      commands.push_back(command);
      if (on_command) on_command(command);
    });
  }

  void TearDown() override {
    pc::set_interrupt_hook({});
    pc::remove_far_routine();
    pc::remove_multiplex_answer();
    pc::test::stop_machine();
  }

  void answer(Reply reply) {
    if (reply == Reply::kNone) {
      pc::remove_multiplex_answer();
      return;
    }
    pc::install_multiplex_answer({kDvtCheckAX, kDvtCheckBX, kDvtCheckCX, kDvtReplyAX, kDvtReplyBX,
                                  reply == Reply::kPlayer ? kDvtReplyCX : std::uint16_t{0x1344},
                                  kIdentifierAt});
  }

  std::vector<std::uint16_t> commands;
  std::function<void(std::uint16_t)> on_command;
  int interrupts_2f = 0;
  pc::REGS last_in{};
  std::uint16_t last_es = 0xFFFF;
};

}  // namespace sync_test
