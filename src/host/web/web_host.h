// What differs between the two JavaScript hosts of the show: Node, which shows nothing, and the
// page, which shows the machine on its canvas and plays the song to its audio output.
#pragma once

#include <string>

#include "dvt_record/dvt_info.h"
#include "player/player_core.h"
#include "player/stream_driver.h"

namespace web {

// Registers the libraries' state that is each program's own (library_state.cpp), before the
// first program runs.
void register_library_state();
// Whether a page shows the machine (false under Node: headless).
bool host_shows_machine();
// The show is set up (the record and the core exist) and its first program is about to run;
// `song_title` is the module's own, for the title.
void show_begins(TDVTInfo& record, player::PlayerCore& core, const std::string& song_title);
// The first program has ended by itself: the music fades out.
void show_ends(player::StreamDriver& driver);
// The show is over, with the exit status the player returns.
void show_over(int status);

}  // namespace web
