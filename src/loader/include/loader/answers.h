// How the loader reads its answers: the menu answer as a whole number kept modulo 256, and the
// port, interrupt and DMA answers as strings of at most four characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace loader {

inline constexpr std::size_t kShortAnswerLength = 4;

enum class NumberRead {
  kNumber,      // a whole number was read; `value` holds it modulo 256
  kNotANumber,  // the line starts with something that is not a whole number (run-time error 106)
  kBlankLine,   // nothing but blanks: the reader goes on to the next line
};

struct MenuAnswer {
  NumberRead result = NumberRead::kBlankLine;
  std::uint8_t value = 0;
};

// Reads the whole number that starts `line` (after its leading blanks); the rest of the line
// after the number is discarded.
MenuAnswer ReadWholeNumber(std::string_view line);

// The first four characters of an answer line, without a carriage return left by a DOS line end.
std::string CutShortAnswer(std::string_view line);

}  // namespace loader
