// The run-time's error report: one line on standard error naming the error number and what it
// means, the way the program's run-time stopped a program on an input or file error.
#pragma once

#include <string_view>

namespace loader {

inline constexpr int kInvalidNumericFormat = 106;

// "Runtime error 106: invalid numeric format", followed by ` (detail)` when a detail is given.
void ReportRuntimeError(int error, std::string_view detail = {});

// What a run-time error number means ("file access denied" for 5).
std::string_view RuntimeErrorText(int error);

}  // namespace loader
