// A program's command line read the one way every program here reads it: an error is one line,
// "PROGRAM: what was wrong and what the option takes (see --help)", and status 2; --help and
// --version print what they print and end with status 0. Numbers are decimal (decimal.h).
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace usage {

// The status a program ends with after a usage error (0 is success, 1 the programs' own
// failures).
inline constexpr int kUsageStatus = 2;

// Makes `app` word its errors as one line each (it and its subcommands).
void word_errors(CLI::App& app);

// Parses the command line; the status to end with at once (help, version, a usage error, each
// printed), or nothing when the program goes on.
std::optional<int> parse(CLI::App& app, int argc, char** argv);
// The same for a parse error caught by the caller: prints it, and gives its status.
int end_with(const CLI::App& app, const CLI::ParseError& error);

// An option of a whole number from `min` to `max`; `takes` says what it takes, as the end of the
// sentence "--NAME VALUE: takes ..." that refuses any other value.
CLI::Option* add_whole_number(CLI::App& app, const std::string& name, int& value, int min, int max,
                              const std::string& takes, const std::string& description);
// The same for a number with a fraction, within [min, max].
CLI::Option* add_number(CLI::App& app, const std::string& name, double& value, double min,
                        double max, const std::string& takes, const std::string& description);
// The error that refuses `value` for `option`, saying what it `takes`.
CLI::ValidationError refusal(const std::string& option, const std::string& value,
                             const std::string& takes);

}  // namespace usage
