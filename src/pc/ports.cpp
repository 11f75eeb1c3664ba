// The VGA's ports: the DAC write index and data, and the input status register.
#include "pc/ports.h"

#include <algorithm>

#include "machine_state.h"
#include "pc/display.h"
#include "pc/time.h"

namespace pc {

namespace {

// Polling 3DAh. A program that reads the port again right after the last read is waiting for
// one of its bits to change; which bit and which value it wants is learnt from what it has
// already seen and rejected. It then sleeps until the first moment one of the conditions it
// may want holds, so the wait costs no CPU and still ends when the hardware's would have.
struct StatusPoll {
  bool valid = false;
  std::int64_t last_return_wall = 0;
  std::int64_t last_sample = 0;  // the machine time the last value was read at
  std::uint8_t last_value = 0;
  unsigned possible = 0;
  bool reached = false;   // the last value is one of `possible`, just come true
  bool answered = false;  // the last read answered at once after such a value
};
StatusPoll g_poll;

// Reads closer together than this count as one polling loop.
constexpr std::int64_t kPollGapNs = 100'000;
// A single sleep never exceeds this, whatever the guess.
constexpr std::int64_t kMaxSleepNs = 1'000'000;
// How far a polling loop's view may trail the clock (wall time): a late wake-up in one read is
// not held against the next, up to this much.
constexpr std::int64_t kMaxLagNs = 500'000;

unsigned satisfied_by(std::uint8_t v) {
  return ((v & kStatusDisplayDisabled) ? detail::kWhenBlanking : detail::kWhenDisplayActive) |
         ((v & kStatusVerticalRetrace) ? detail::kWhenRetrace : detail::kWhenNoRetrace);
}

std::uint8_t read_input_status() {
  using namespace detail;
  const std::int64_t wall = wall_ns();
  std::int64_t sample_at = -1;
  if (g_poll.valid && wall - g_poll.last_return_wall < kPollGapNs) {
    const unsigned seen = satisfied_by(g_poll.last_value);
    const std::int64_t now = machine_ns();
    const double speed = machine_speed();
    // Looking on from the last value read, not from now, a state that came and went between two
    // reads (the host ran something else meanwhile) is still seen, as on the hardware, where the
    // loop would have read the port during it.
    const std::int64_t from =
        std::max(g_poll.last_sample,
                 now - static_cast<std::int64_t>(static_cast<double>(kMaxLagNs) * speed));
    g_poll.possible &= ~seen;
    if (g_poll.possible == 0) g_poll.possible = 0xF & ~seen;
    if (g_poll.reached) {
      // The last read ended on a state its loop may have been waiting for, so this read may be
      // the first of the next wait, which may want that very state: it answers at once with the
      // state now, as the port would. "Now" for the program is the last value's moment plus the
      // time it has spent since: a late wake-up in the last read does not count.
      sample_at = std::clamp(
          g_poll.last_sample + static_cast<std::int64_t>(
                                   static_cast<double>(wall - g_poll.last_return_wall) * speed),
          from, now);
      g_poll.reached = false;
      g_poll.answered = true;
    } else {
      const std::int64_t target = earliest_status(from, g_poll.possible);
      const auto wall_wait = static_cast<std::int64_t>(static_cast<double>(target - now) / speed);
      if (target <= now) {
        sample_at = target;
      } else if (wall_wait > 0) {
        // Right after a loop may have ended, the guess of what the next one waits for is the
        // weakest: that sleep stays within a millisecond of machine time, whatever the speed.
        const std::int64_t longest =
            g_poll.answered
                ? std::min(kMaxSleepNs,
                           static_cast<std::int64_t>(static_cast<double>(kMaxSleepNs) / speed))
                : kMaxSleepNs;
        sleep_wall_ns(std::min(wall_wait, longest));
        // The state a tight loop waits for is never missed, however late the host wakes us: the
        // read sees the moment it began (the retrace lasts only 64 us).
        sample_at = std::min(machine_ns(), target);
      }
      g_poll.reached = sample_at == target;
      g_poll.answered = false;
    }
  } else {
    g_poll.possible = 0xF;
    g_poll.reached = false;
    g_poll.answered = false;
  }
  if (sample_at < 0) sample_at = machine_ns();
  const std::uint8_t v = status_bits_at(sample_at);
  g_poll.valid = true;
  g_poll.last_sample = sample_at;
  g_poll.last_value = v;
  g_poll.last_return_wall = wall_ns();
  return v;
}

void write_dac_data(std::uint8_t value) {
  auto& s = detail::shared();
  const std::uint8_t index = s.dac_write_index.load();
  const std::uint8_t component = s.dac_component.load();
  s.dac[index * 3 + component].store(value);
  if (component < 2) {
    s.dac_component.store(component + 1);
    return;
  }
  s.dac_component.store(0);
  s.dac_write_index.store(static_cast<std::uint8_t>(index + 1));
  if (index == 255) detail::capture_event("dac");
}

}  // namespace

std::uint8_t inp(std::uint16_t port) {
  if (!detail::machine_up()) return 0xFF;
  switch (port) {
    case kInputStatusPort:
      return read_input_status();
    case kDacWriteIndexPort:
      return detail::shared().dac_write_index.load();
    default:
      return 0xFF;  // nothing answers: an open bus reads all ones
  }
}

void outp(std::uint16_t port, std::uint8_t value) {
  if (!detail::machine_up()) return;
  auto& s = detail::shared();
  switch (port) {
    case kDacWriteIndexPort:
      s.dac_write_index.store(value);
      s.dac_component.store(0);
      break;
    case kDacDataPort:
      write_dac_data(value);
      break;
    default:
      break;
  }
}

std::uint8_t video_mode() {
  return detail::machine_up() ? detail::shared().mode.load() : 0x03;
}

std::array<std::uint8_t, 768> dac() {
  std::array<std::uint8_t, 768> out{};
  if (!detail::machine_up()) return out;
  for (int i = 0; i < 768; ++i) out[i] = detail::shared().dac[i].load();
  return out;
}

namespace detail {
void reset_port_state() {
  g_poll = StatusPoll{};
}

void load_default_palette() {
  const auto& p = default_vga_palette();
  for (int i = 0; i < 768; ++i) shared().dac[i].store(p[i]);
}
}  // namespace detail

}  // namespace pc
