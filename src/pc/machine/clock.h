// The host's clock and the waits the machine is built from: wall time, futexes on shared words,
// and the machine clock in its two modes.
//
// Real mode: machine time is the wall time since the machine started, times its speed, standing
// still while the host pauses it. Virtual mode: machine time stands still while any thread of
// the machine computes, and jumps when all of them wait (time_jump.h), so a run gives the same
// frames whatever else the host does.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>

#include "machine/time_jump.h"

namespace pc::detail {

// Host monotonic clock in ns.
std::int64_t wall_ns();
// Sleep for a wall-clock duration (short ones are spun with yields).
void sleep_wall_ns(std::int64_t ns);

// Futex helpers on 32-bit atomics in shared memory.
void futex_wait(std::atomic<std::uint32_t>& word, std::uint32_t expected, std::int64_t timeout_ns);
void futex_wake_all(std::atomic<std::uint32_t>& word);

// ns × factor, and ns / factor rounded up, held inside [0, kLongestNs] (36 years, leaving room
// to add to it): no speed, however large or small, makes a conversion overflow.
inline constexpr std::int64_t kLongestNs = std::int64_t{1} << 60;
std::int64_t scale_ns(std::int64_t ns, double factor);
std::int64_t unscale_ns(std::int64_t ns, double factor);

// What a wait on the machine clock waits for.
struct Wait {
  std::int64_t until = kNoDeadline;  // machine time it goes on at
  bool on_change = false;            // ends too once the change word is no longer `seen`
  std::uint32_t seen = 0;
  bool drives = true;  // false: the host's retraces, which follow time without moving it
};
enum class WaitEnd {
  Reached,   // the machine time came
  Changed,   // the change word moved
  TimedOut,  // a wait for a change (or a host wait) looked again after a while of wall time
  Off,       // the machine was switched off
};

// The machine clock. A process without a machine has one stopped at 0, whose waits are over at
// once.
class MachineClock {
 public:
  virtual ~MachineClock() = default;
  virtual std::int64_t ns() const = 0;
  virtual double speed() const = 0;
  virtual WaitEnd wait(const Wait& wait) const = 0;
};
const MachineClock& running_clock();
const MachineClock& stopped_clock();

// Sleeps until the machine clock reaches virtual_ns; false if the machine was switched off.
bool sleep_until_machine_ns_unless_off(std::int64_t virtual_ns);
// The machine's change word: waiting loops sleep on it, events bump it.
std::uint32_t change_seen();
// The machine was switched off: every wait ends. Safe in a signal handler.
void wake_every_wait();

// Whether this machine runs on the virtual clock.
bool virtual_time();

// Seats on the virtual clock (no-ops in real mode). A thread takes a seat, Running, when it joins
// the machine; the seat leaves when the thread does, or, for a program, when it is reaped.
void take_seat(pid_t pid);  // this thread, a reserved seat from the environment if it has one
int reserve_seat();         // Running from now on, for a thread or child about to start
void adopt_seat(int seat, pid_t pid);  // this thread takes a reserved seat
void name_seat(int seat, pid_t pid);   // a reserved seat is the child's with this pid
void release_seat(int seat);           // a reserved seat whose child never started
void leave_seat();                     // this thread's seat
void forget_seats_of(pid_t pid);       // a reaped program's seat
// A program waiting for its child waits with no deadline; the child's seat stays Running until
// it is reaped, so time cannot move past its end.
void begin_waiting_for_child();
void end_waiting_for_child();
// This thread's seat waits, time standing, until every other seat waits too (Reached): what
// the others do at this moment comes first. Changed once the change word is no longer `seen`;
// Reached at once on the real clock or without a seat.
WaitEnd wait_behind_others(std::uint32_t seen);
// The environment variable that hands a child its reserved seat.
inline constexpr const char* kClockSeatVariable = "BRAMBLIX_CLOCK_SEAT";

}  // namespace pc::detail
