// RUNDALE, the show sequencer: the parts and pictures of the show in their fixed order, the
// pictures held until the song reaches a sequence position.
#pragma once

#include <cstdint>

namespace Rundale {

// The whole show, from the player's start commands to text mode at the end.
void RunShow();

// Runs a part program by its DOS name and waits for it; a missing one is skipped.
void RunPart(const char* name);

// Holds the picture until the song's sequence position is at least `threshold`. With no player
// to follow, it waits for a key press instead.
void WaitForSeq(std::uint8_t threshold);

}  // namespace Rundale
