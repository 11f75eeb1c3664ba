// The last resort when the module library crashes while the show plays (after the song passed
// its check): one line naming the song, then the player ends with status 70, and the show's
// programs with it (they leave when their player does). Never a signal, never a core file.
#pragma once

#include <string>

namespace bramblix {

inline constexpr int kCrashStatus = 70;

// Installs the handlers for SIGSEGV, SIGBUS, SIGILL and SIGFPE.
void end_show_on_crash(const std::string& song_path);

}  // namespace bramblix
