// What the resident module player gives the programs, set up by a test the way the stand-in
// player does it: a record in the resident area, the far pointer to it just before an
// identifier, the install check's answer, and the command routine.
#pragma once

#include <cstring>

#include "dvt_record/dvt_info.h"
#include "pc/memory.h"
#include "pc/regs.h"

namespace fake_player {

// The record sits where its tickCounter is 4-byte aligned; the far pointer to it lies just
// before the identifier that the install check returns.
inline constexpr pc::FarPtr kRecord{pc::kResidentSegment, 0x0003};
inline constexpr pc::FarPtr kRecordPointer{pc::kResidentSegment, 0x0304};
inline constexpr pc::FarPtr kIdentifier{pc::kResidentSegment, 0x0308};
inline constexpr pc::FarPtr kEntry{pc::kResidentSegment, 0x0F00};

// The install check's reply of a present player.
inline constexpr pc::MultiplexAnswer kPlayerAnswer{
    kDvtCheckAX, kDvtCheckBX, kDvtCheckCX, kDvtReplyAX, kDvtReplyBX, kDvtReplyCX, kIdentifier};

// Installs a player whose commands go to `routine`; returns its record, all zeros.
inline TDVTInfo* Install(pc::FarRoutine routine) {
  TDVTInfo* record = pc::far_as<TDVTInfo>(kRecord);
  std::memset(record, 0, sizeof *record);
  record->entryPoint = {kEntry.off, kEntry.seg};
  record->soundVolume = 255;
  const TFarPointer to_record{kRecord.off, kRecord.seg};
  std::memcpy(kRecordPointer.host(), &to_record, sizeof to_record);
  std::memcpy(kIdentifier.host(), "TESTPLAYER", 11);
  pc::install_multiplex_answer(kPlayerAnswer);
  pc::install_far_routine(kEntry, std::move(routine));
  return record;
}

}  // namespace fake_player
