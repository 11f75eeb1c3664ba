// The window's keys that reach the song go through the player's record, as a program's requests
// would: the master volume in soundVolume, a jump in jumpPosSeq, jumpPosNote and jumpNewPos.
#pragma once

#include <optional>
#include <string>

#include "sync/dvt_info.h"
#include "window_keys.h"

namespace pc {

// The volume's level before a mute, while muted.
struct MuteState {
  std::optional<int> level_before;
};

// Applies a volume or jump action to the record; returns the note the window shows for it
// ("volume 70 %", "muted"), if any. Other actions change nothing.
std::optional<std::string> apply_song_action(WindowAction action, TDVTInfo& record,
                                             MuteState& mute);

}  // namespace pc
