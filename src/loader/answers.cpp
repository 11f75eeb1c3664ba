#include "loader/answers.h"

#include <cstdint>

namespace loader {

namespace {

// Blanks around a number: space and tab, and the carriage return of a DOS line end.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

// What counts as a whole number, as the run-time's integer read takes it: an optional '+' or
// '-' and one or more decimal digits, ended by a blank or the line end. Its value has to fit
// the run-time's 32-bit integer (-2147483648 to 2147483647) and is then kept modulo 256, the
// low byte of its two's complement ("257" is 1, "-255" is 1). Anything else where the number
// should stand is not a whole number: letters or other characters in or right after the digits
// ("abc", "1abc", "1.0", "$10", "0x1"), a sign without digits, a number out of that range.
MenuAnswer ReadWholeNumber(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (at == line.size()) return {NumberRead::kBlankLine, 0};

  bool negative = false;
  if (line[at] == '+' || line[at] == '-') {
    negative = line[at] == '-';
    ++at;
  }
  constexpr std::int64_t kLargest = 2147483647;
  const std::int64_t limit = negative ? kLargest + 1 : kLargest;
  std::int64_t magnitude = 0;
  std::size_t digits = 0;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at, ++digits) {
    magnitude = magnitude * 10 + (line[at] - '0');
    if (magnitude > limit) return {NumberRead::kNotANumber, 0};
  }
  if (digits == 0 || (at < line.size() && !IsBlank(line[at]))) {
    return {NumberRead::kNotANumber, 0};
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  return {NumberRead::kNumber, static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xFF)};
}

std::string CutShortAnswer(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line.substr(0, kShortAnswerLength));
}

}  // namespace loader
