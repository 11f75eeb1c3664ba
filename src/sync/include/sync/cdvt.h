// CDVT: the player sync client of the show sequencer.
#pragma once

#include <cstdint>

#include "dvt_record/dvt_info.h"
#include "pc/memory.h"

namespace CDVT {

extern pc::FarPtr DVTInfo;        // the player's record; null while no player is known
extern pc::FarPtr DVTAppIdFound;  // the identifier address the player returned

int DVT_Init();
void DVT_CallPlayer(std::uint16_t command);
std::uint32_t DVT_GetTickCounter();
void DVT_WaitForStart();
void DVT_JumpPos(std::uint8_t pattern, std::uint8_t note);
std::uint8_t DVT_GetSemaphore(std::uint8_t nsem);
void DVT_SetSemaphore(std::uint8_t nsem, std::uint8_t value);
void DVT_MiddleSync(std::uint8_t nsem, std::uint8_t pattern, std::uint8_t note);
std::uint8_t DVT_GetSoundVolume();
void DVT_SetSoundVolume(std::uint8_t vol);

// The record DVTInfo points to (valid while DVTInfo is not null).
inline TDVTInfo* Record() {
  return pc::far_as<TDVTInfo>(DVTInfo);
}

}  // namespace CDVT
