// When the beam next gets where a program polling port 3DAh may be waiting for it.
#pragma once

#include <cstdint>

namespace pc::detail {

// The input status conditions a program polling port 3DAh may be waiting for, and the first
// machine time at or after t at which one of `conditions` holds.
inline constexpr unsigned kWhenDisplayActive = 1;  // bit 0 clear
inline constexpr unsigned kWhenBlanking = 2;       // bit 0 set
inline constexpr unsigned kWhenNoRetrace = 4;      // bit 3 clear
inline constexpr unsigned kWhenRetrace = 8;        // bit 3 set
std::int64_t earliest_status(std::int64_t t, unsigned conditions);

}  // namespace pc::detail
