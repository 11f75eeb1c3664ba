#include "usage/decimal.h"

#include <cctype>
#include <charconv>

namespace usage {

namespace {

// Digits, with a point among them when `point` may be; at least one digit.
bool digits_only(std::string_view text, bool point) {
  bool digit = false;
  bool pointed = false;
  for (const char c : text) {
    if (c == '.' && point && !pointed) {
      pointed = true;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

std::string_view unsigned_part(std::string_view text) {
  return text.starts_with('-') ? text.substr(1) : text;
}

}  // namespace

std::optional<long long> decimal_integer(std::string_view text) {
  if (!digits_only(unsigned_part(text), false)) return std::nullopt;
  long long value = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || rest != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> decimal_number(std::string_view text) {
  const std::string_view digits = unsigned_part(text);
  if (!digits_only(digits, true)) return std::nullopt;
  // Digit by digit, whatever the locale says a decimal point is (and the browser build's library
  // has no from_chars for doubles).
  long double value = 0;
  long double place = 1;
  bool fraction = false;
  for (const char c : digits) {
    if (c == '.') {
      fraction = true;
    } else if (fraction) {
      place /= 10;
      value += place * (c - '0');
    } else {
      value = value * 10 + (c - '0');
    }
  }
  return static_cast<double>(text.starts_with('-') ? -value : value);
}

}  // namespace usage
