// A stand-in for the resident player inside a test machine: a record in the resident area, the
// install-check answer and a command routine that records what it is sent.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "dvt_record/dvt_info.h"
#include "fake_resident_player.h"
#include "machine_test.h"
#include "pc/regs.h"
#include "pc/shared.h"
#include "pc/testing.h"
#include "sync/cdvt.h"
#include "sync/torus_dvt.h"

namespace sync_test {

inline constexpr pc::FarPtr kRecordAt = fake_player::kRecord;
inline constexpr pc::FarPtr kIdentifierAt = fake_player::kIdentifier;
inline constexpr pc::FarPtr kEntryAt = fake_player::kEntry;

enum class Reply { kPlayer, kWrongCX, kNone };

class PlayerSyncTest : public test_machine::MachineTest {
 public:
  static TDVTInfo* record() { return pc::far_as<TDVTInfo>(kRecordAt); }
  static std::uint32_t ticks() { return pc::shared_load32(&record()->tickCounter); }

 protected:
  void SetUp() override {
    MachineTest::SetUp();
    CDVT::DVTInfo = {};
    CDVT::DVTAppIdFound = {};
    TorusDVT::DVTFound = false;
    TorusDVT::DVTInfo = {};
    TorusDVT::DVTAppIdFound = {};
    TorusDVT::DVTEntry = {};
    pc::set_interrupt_hook([this](int number, pc::REGS& regs, pc::SREGS& segs) {
      if (number == 0x2F) {
        ++interrupts_2f;
        last_in = regs;
        last_es = segs.es;
      }
      return false;
    });
    // The record, the pointer to it and the routine; the install check answers as `answer` says.
    fake_player::Install([this](std::uint16_t command) {
      commands.push_back(command);
      if (on_command) on_command(command);
    });
    record()->soundVolume = 0;
    pc::remove_multiplex_answer();
  }

  void TearDown() override {
    pc::set_interrupt_hook({});
    pc::remove_far_routine();
    pc::remove_multiplex_answer();
    MachineTest::TearDown();
  }

  void answer(Reply reply) {
    if (reply == Reply::kNone) {
      pc::remove_multiplex_answer();
      return;
    }
    pc::MultiplexAnswer a = fake_player::kPlayerAnswer;
    if (reply == Reply::kWrongCX) a.reply_cx = 0x1344;
    pc::install_multiplex_answer(a);
  }

  std::vector<std::uint16_t> commands;
  std::function<void(std::uint16_t)> on_command;
  int interrupts_2f = 0;
  pc::REGS last_in{};
  std::uint16_t last_es = 0xFFFF;
};

}  // namespace sync_test
