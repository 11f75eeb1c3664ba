// A lock in shared memory that holds the pid of the process that has it, so a holder killed from
// outside leaves it to the next one.
#pragma once

#include <atomic>
#include <cstdint>

namespace pc::detail {

void lock_as_this_process(std::atomic<std::uint32_t>& lock);
void unlock(std::atomic<std::uint32_t>& lock);

}  // namespace pc::detail
