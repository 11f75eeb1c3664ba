// The song as the window shows and steers it, through the player's record as a program's
// requests would go: the master volume in soundVolume, a jump through the record's jump request;
// the record's position, ticks and semaphores for the title and the sync overlay.
#pragma once

#include <optional>
#include <string>

#include "dvt_record/dvt_info.h"
#include "host/host.h"
#include "overlay/sync_overlay.h"
#include "player/player_core.h"

namespace bramblix {

// The volume's level before a mute, while muted.
struct MuteState {
  std::optional<int> level_before;
};

// Applies a song key to the record; returns the note the window shows for it ("volume 70 %",
// "muted"), if any.
std::optional<std::string> apply_song_action(host::SongAction action, TDVTInfo& record,
                                             MuteState& mute);

// The record's part of the overlay (seq, pos, tickCounter, the semaphores) with the song's speed
// and tempo as heard last.
overlay::SongState song_state(const TDVTInfo& record, int speed, int tempo);

// The window's face of the song the core plays into `record`; `mute` keeps the level before a
// mute, and both must outlive the face.
host::SongFace song_face(TDVTInfo& record, const player::PlayerCore& core, MuteState& mute);

}  // namespace bramblix
