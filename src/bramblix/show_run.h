// Running the show: the program as the machine's child, the progress line or the recording, and
// the ending (the music fading, or the recording finished).
#pragma once

#include <memory>
#include <string>

#include "pc/shared.h"
#include "player/player_core.h"
#include "player/stream_driver.h"
#include "recording_session.h"
#include "watch_options.h"

namespace bramblix {

// Runs `program` until the show ends and takes the player down; the exit status of bramblix.
// `song_title` is for the window's title and the progress line; `song_reaches_end` says whether
// the song reaches the order the show ends at (else the time to go is unknown).
int run_show(const std::string& program, TDVTInfo* record, player::PlayerCore& core,
             player::StreamDriver& driver, RecordingSession* recording, const WatchOptions& watch,
             const std::string& song_title, bool song_reaches_end = true);

}  // namespace bramblix
