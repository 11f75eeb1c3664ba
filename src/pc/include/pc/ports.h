// I/O ports of the VGA: the DAC write index (3C8h) and data (3C9h) ports, and the input status
// port (3DAh), whose bits follow a virtual 70.086 Hz display of 449 lines, 400 of them shown.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr std::uint16_t kDacWriteIndexPort = 0x3C8;
inline constexpr std::uint16_t kDacDataPort = 0x3C9;
inline constexpr std::uint16_t kInputStatusPort = 0x3DA;
inline constexpr std::uint8_t kStatusDisplayDisabled = 0x01;  // horizontal or vertical blanking
inline constexpr std::uint8_t kStatusVerticalRetrace = 0x08;

// Port input. Polling 3DAh gives the CPU back to the host until one of its bits can change,
// so a busy wait on it costs next to nothing and still ends when the hardware's would have.
std::uint8_t inp(std::uint16_t port);
void outp(std::uint16_t port, std::uint8_t value);

}  // namespace pc
