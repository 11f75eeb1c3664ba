// Sleeping on two descriptors at once: the host's window and its bell, or its child and its bell.
#pragma once

#include <cstdint>

namespace host {

// Sleeps until one of the descriptors is readable (one given as -1 is left out) or `timeout_ns`
// of wall time has passed. An interrupted sleep (a signal: perhaps the switch-off) counts as the
// second.
enum class Readable { kNeither, kFirst, kSecond };
Readable wait_readable(int fd1, int fd2, std::int64_t timeout_ns);

}  // namespace host
