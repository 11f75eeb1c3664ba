// "astrell calling": the default song of the show, composed in code.
#pragma once

#include "mod_file.h"

namespace song {

// The whole module: samples, patterns and the order list (27 positions, about 3.5 minutes).
Module ComposeSong();

}  // namespace song
