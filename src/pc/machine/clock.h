// The host's clock and the waits the machine is built from: wall time, short sleeps, futexes on
// shared words, and sleeping until a moment of machine time.
#pragma once

#include <atomic>
#include <cstdint>

namespace pc::detail {

// Host monotonic clock in ns.
std::int64_t wall_ns();
// Sleep for a wall-clock duration (short ones are spun with yields).
void sleep_wall_ns(std::int64_t ns);

// Futex helpers on 32-bit atomics in shared memory.
void futex_wait(std::atomic<std::uint32_t>& word, std::uint32_t expected, std::int64_t timeout_ns);
void futex_wake_all(std::atomic<std::uint32_t>& word);

// The machine clock: the wall clock since the machine started, times its speed. A process
// without a machine has one stopped at 0, whose waits are over at once.
class MachineClock {
 public:
  virtual ~MachineClock() = default;
  virtual std::int64_t ns() const = 0;
  virtual double speed() const = 0;
  // Sleeps until the clock reaches virtual_ns; false if the machine was switched off.
  virtual bool sleep_until_unless_off(std::int64_t virtual_ns) const = 0;
};
const MachineClock& running_clock();
const MachineClock& stopped_clock();

// Sleeps until the machine clock reaches virtual_ns; false if the machine was switched off.
bool sleep_until_machine_ns_unless_off(std::int64_t virtual_ns);

}  // namespace pc::detail
