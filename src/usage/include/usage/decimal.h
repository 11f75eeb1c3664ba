// Numbers as a user types them on a command line: decimal only. An optional minus sign, digits,
// and for a real number an optional fraction after a point; nothing else (no hexadecimal, no
// exponent, no spaces, no "inf" or "nan"), so that "0x10" is not read as 16.
#pragma once

#include <optional>
#include <string_view>

namespace usage {

std::optional<long long> decimal_integer(std::string_view text);
std::optional<double> decimal_number(std::string_view text);

}  // namespace usage
