// The virtual display's timing and the machine's video state as the programs left it.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// One frame of the virtual display: 449 lines of 800 dots at a 25.175 MHz dot clock, 400 lines
// shown; the vertical blanking covers lines 400..448 and the vertical retrace lines 412..413; the
// last 160 dots of every line are its horizontal blanking.
inline constexpr std::int64_t kDotClockHz = 25'175'000;
inline constexpr int kLinesPerFrame = 449;
inline constexpr int kVisibleLines = 400;
inline constexpr int kRetraceFirstLine = 412;
inline constexpr int kRetraceLines = 2;
inline constexpr int kDotsPerLine = 800;
inline constexpr int kVisibleDots = 640;

// An exact number of frames a second, num / den.
struct FrameRate {
  std::int64_t num = 0;
  std::int64_t den = 1;
  constexpr double hz() const { return static_cast<double>(num) / static_cast<double>(den); }
  friend bool operator==(const FrameRate&, const FrameRate&) = default;
};
// The display's rate, exactly: the dot clock over 800 x 449 dots, 125875 / 1796 (about 70.086 Hz).
inline constexpr FrameRate kDisplayFrameRate{kDotClockHz / 200,
                                             std::int64_t{kDotsPerLine} * kLinesPerFrame / 200};
static_assert(kDisplayFrameRate.num * 200 == kDotClockHz &&
              kDisplayFrameRate.den * 200 == std::int64_t{kDotsPerLine} * kLinesPerFrame);
// One frame in nanoseconds, the exact rate's to the nearest nanosecond (the beam drifts from the
// exact rate by 35 us an hour).
inline constexpr std::int64_t kFrameNs =
    (1'000'000'000 * kDisplayFrameRate.den + kDisplayFrameRate.num / 2) / kDisplayFrameRate.num;

// Where the beam is at virtual time t (ns since the machine started).
struct BeamPosition {
  std::int64_t frame;  // frames since the machine started
  int line;            // 0..448
  int dot;             // 0..799
};
BeamPosition beam_at(std::int64_t virtual_ns);
// The input status bits (bit 0, bit 3) at virtual time t.
std::uint8_t status_bits_at(std::int64_t virtual_ns);
// Virtual time at which the next frame starts (line 0), and at which its retrace starts.
std::int64_t next_frame_start(std::int64_t virtual_ns);
std::int64_t next_retrace_start(std::int64_t virtual_ns);

// The BIOS video mode the machine is in (03h at power-on).
std::uint8_t video_mode();
// The DAC as 256 triples red, green, blue (values as written; the display uses 6 bits).
std::array<std::uint8_t, 768> dac();
// The palette that setting mode 13h loads.
const std::array<std::uint8_t, 768>& default_vga_palette();
// A 6-bit DAC value widened to 8 bits as the display shows it.
constexpr std::uint8_t dac_to_8bit(std::uint8_t v) {
  v &= 63;
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

}  // namespace pc
