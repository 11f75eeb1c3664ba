// The player's one-line complaints on stderr, naming the program.
#pragma once

#include <cstdio>
#include <string>

#include "files/printable.h"

namespace bramblix {

// Names and lines from the options file are shown escaped: they may hold terminal escapes.
inline void error_line(const std::string& text) {
  std::fprintf(stderr, "bramblix: %s\n", files::printable(text).c_str());
}

}  // namespace bramblix
