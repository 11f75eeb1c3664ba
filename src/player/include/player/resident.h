// What the player leaves in the machine's resident area for the programs to find: the record,
// the identifier with the record's far pointer just before it, and the command entry.
#pragma once

#include "dvt_record/dvt_info.h"
#include "pc/memory.h"

namespace player {

struct ResidentPlayer {
  pc::FarPtr record;      // the TDVTInfo record
  pc::FarPtr identifier;  // what the install check returns in ES:DI
  pc::FarPtr entry;       // the command routine's address (the record's entryPoint)
};

// Lays out and fills the resident area (segment kResidentSegment): a cleared record whose
// tickCounter is 4-byte aligned in host memory, with soundVolume = `volume` and numChannels =
// `channels`, and the identifier "BRAMBLIX" preceded by the record's far pointer.
ResidentPlayer install_resident(std::uint8_t volume, std::uint8_t channels);

}  // namespace player
