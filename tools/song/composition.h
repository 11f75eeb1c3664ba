// "astrell calling": the default song of the show, composed in code.
#pragma once

#include "mod_file.h"

namespace song {

// The whole module: samples, patterns and the order list (27 positions, 3 min 43 s).
Module ComposeSong();

}  // namespace song
