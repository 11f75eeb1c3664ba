// The torus programs' smaller port of the player sync client. Each operation sits in its own
// source file, so a program links only the operations it calls.
#pragma once

#include <cstdint>

#include "dvt_record/dvt_info.h"
#include "pc/memory.h"

namespace TorusDVT {

extern bool DVTFound;             // outcome of the last DVT_Detect
extern pc::FarPtr DVTInfo;        // the player's record (kept from the last successful check)
extern pc::FarPtr DVTAppIdFound;  // the identifier address the player returned
extern pc::FarPtr DVTEntry;       // copy of the record's entryPoint taken at the check

bool DVT_Detect();
void DVT_GetSongPos(std::uint8_t& seq, std::uint8_t& pos);
void DVT_Command0();
void DVT_Command2();
std::uint32_t DVT_GetTickCounter();
void DVT_WaitForStart();

}  // namespace TorusDVT
