// The show's song, read from its file and tried in a sandbox before the module library gets it
// in this process.
#pragma once

#include <memory>
#include <string>

#include "player/song.h"
#include "player/vto_options.h"
#include "watch_options.h"

namespace bramblix {

struct ShowSong {
  std::string path;
  std::string bytes;
  std::unique_ptr<player::Song> song;
};

// The song named in the options, loaded and set at the order to start from; empty (said why) when
// it cannot be found, read or played.
std::optional<ShowSong> open_show_song(const player::VtoOptions& vto, const WatchOptions& watch);

}  // namespace bramblix
