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
  std::string title;             // the module's own ("astrell calling"); may be empty
  bool reaches_show_end = true;  // played from its start, the song reaches the show's end order
};

// The song's file: `song_option` (--song FILE, a path as given) when there is one, else the song
// the options file names, found the DOS way. Empty when the named one is not there.
std::optional<std::string> song_file(const player::VtoOptions& vto, const std::string& song_option);

// The song (song_file), loaded and set at the order to start from; empty (said why) when it
// cannot be found, read or played.
std::optional<ShowSong> open_show_song(const player::VtoOptions& vto, const WatchOptions& watch,
                                       const std::string& song_option = "");

}  // namespace bramblix
