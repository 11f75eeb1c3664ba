/*
 * Maps run-time error numbers to fixed texts and prints the resulting one-line report on standard
 * error.
 */
#include "loader/runtime_error.h"

#include <cstdio>
#include <string>

namespace loader {

std::string_view RuntimeErrorText(int error) {
  switch (error) {
    case 2:
      return "file not found";
    case 3:
      return "path not found";
    case 4:
      return "too many open files";
    case 5:
      return "file access denied";
    case 101:
      return "disk write error";
    case kInvalidNumericFormat:
      return "invalid numeric format";
    default:
      // Numbers without a case still get a text, so 103 reports "Runtime error 103: input/output
      // error".
      return "input/output error";
  }
}

void ReportRuntimeError(int error, std::string_view detail) {
  std::string line = "Runtime error " + std::to_string(error) + ": ";
  line.append(RuntimeErrorText(error));
  if (!detail.empty()) line.append(" (").append(detail).append(")");
  line.append("\n");
  std::fflush(stdout);  // the dialogue so far comes first
  // The line is complete before this single write, so its parts are not written separately.
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace loader
