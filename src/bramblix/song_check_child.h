// What a child process that plays an untrusted song may do, and what its end says about the
// song. The song check's one-song child and the song fuzz target's long-lived checker are both
// confined this way, so that they give the same verdicts.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <string>

#include "song_preflight.h"

namespace bramblix {

// The default song takes a few hundredths of a second; these only stop a library that loops.
inline constexpr int kCheckCpuSeconds = 10;
inline constexpr auto kCheckWallLimit = std::chrono::seconds(30);

// First in the child: it dies with its parent, cannot gain privileges, dump core, write files
// or run past `cpu_soft` seconds of CPU time (a child that checks song after song raises it up
// to `cpu_hard` for each), and a crash ends it with its signal.
void limit_check_child(rlim_t cpu_soft, rlim_t cpu_hard);

// Then its seccomp filter, once the song's bytes are in memory: it may manage memory, write
// into `answer_fd`, take signals and end. With `request_fd` >= 0 it may also read songs from
// that descriptor and set its own CPU limit. Anything else ends it at once. False when the
// filter cannot be set up.
bool enter_check_sandbox(int answer_fd, int request_fd = -1);

// The verdict from how a checking child ended (its wait status), when it did not answer: past
// the wall limit (`late`), by a signal, or with an exit status (1 with `why`: not loaded).
SongPreflight verdict_of_child(int wait_status, bool late, const std::string& why);

}  // namespace bramblix
