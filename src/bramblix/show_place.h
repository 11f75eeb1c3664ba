// Where the show runs. From a build's show folder: right there, as always. The installed
// bramblix runs the show in the user's own show folder ($XDG_DATA_HOME/bramblix/show, made when
// missing) with the installed show behind it, as DOS's APPEND put one folder behind another:
// a file the user put there wins over the installed one of the same name, file by file, and
// whatever a program writes stays in the user's folder. The installed files are only read.
#pragma once

#include <string>

#include "user_folders.h"

namespace bramblix {

struct ShowPlace {
  std::string folder;     // where the show runs (the current directory from then on)
  std::string installed;  // the installed show behind it; empty for a build's show folder
};

// Moves into the show's folder when this is the installed bramblix; otherwise stays where it
// is. Says in one line when the user's folder cannot be made (the show then runs from the
// installed folder alone).
ShowPlace enter_show_place(const UserFolders& folders);

// Where a show's place would be, without moving there (for --print-config and --help).
ShowPlace show_place_for(const UserFolders& folders);

}  // namespace bramblix
