// A command line read the one way: numbers in decimal only, and every usage error one line that
// names the option and what it takes, then status 2; help and version status 0.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <vector>

#include "usage/decimal.h"
#include "usage/usage.h"

namespace {

TEST(Usage, NumbersAreDecimal) {
  EXPECT_EQ(usage::decimal_integer("16"), 16);
  EXPECT_EQ(usage::decimal_integer("-3"), -3);
  EXPECT_EQ(usage::decimal_number("0.25"), 0.25);
  EXPECT_EQ(usage::decimal_number("20"), 20.0);
  // The whole text must be the number, so blanks, a plus sign or trailing characters refuse it.
  // The twenty nines do not fit in 64 bits: overflow gives no value, not a clamped one.
  for (const char* text :
       {"0x10", "1e3", "", "-", " 5", "5 ", "+5", "nan", "inf", "1.5.2", "99999999999999999999"}) {
    EXPECT_EQ(usage::decimal_integer(text), std::nullopt) << text;
  }
  for (const char* text : {"0x10", "1e3", "", ".", "nan", "inf", "-inf", "1,5", "2.5x"}) {
    EXPECT_EQ(usage::decimal_number(text), std::nullopt) << text;
  }
}

// A program's command line parsed, with what it printed on standard error.
struct Parsed {
  // No value means the command line was accepted and the program should go on; otherwise this is
  // the status to end with.
  std::optional<int> status;
  std::string error;
};
// Builds a small tool with one option of each kind and one required argument, then parses args
// with it. The texts given here come back in the error lines: the range after "takes", the type
// name after "needs".
Parsed parse(std::vector<std::string> args) {
  CLI::App app{"a test program", "tool"};
  int count = 1;
  double seconds = 0;
  std::string in;
  usage::add_whole_number(app, "--count", count, 1, 9, "a count from 1 to 9", "how many")
      ->type_name("N");
  usage::add_number(app, "--seconds", seconds, 0.5, 60, "seconds from 0.5 to 60", "how long")
      ->type_name("S");
  app.add_option("IN", in, "the file to read")->required();
  usage::word_errors(app);
  args.insert(args.begin(), "tool");
  // argv points into the strings of args, so it is filled only after the insert above, which may
  // move them, and args must not change until the parse is done.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream error;
  std::streambuf* const before = std::cerr.rdbuf(error.rdbuf());
  std::ostringstream out;
  std::streambuf* const out_before = std::cout.rdbuf(out.rdbuf());
  Parsed parsed{usage::parse(app, static_cast<int>(argv.size()), argv.data()), ""};
  // Both streams get their own buffers back before error and out are destroyed; a later write
  // would otherwise reach a dead buffer.
  std::cerr.rdbuf(before);
  std::cout.rdbuf(out_before);
  parsed.error = error.str();
  return parsed;
}

TEST(Usage, AUsageErrorIsOneLineAndStatusTwo) {
  // A malformed number and one out of range get the same wording, as 0x10 and -1 show; -1 is read
  // as the value of --count, not as an option.
  const struct {
    std::vector<std::string> args;
    const char* line;
  } cases[] = {
      {{"--count", "0x10", "in"}, "tool: --count 0x10: takes a count from 1 to 9 (see --help)\n"},
      {{"--count", "-1", "in"}, "tool: --count -1: takes a count from 1 to 9 (see --help)\n"},
      {{"--seconds", "nan", "in"},
       "tool: --seconds nan: takes seconds from 0.5 to 60 (see --help)\n"},
      {{"--seconds", "1e300", "in"},
       "tool: --seconds 1e300: takes seconds from 0.5 to 60 (see --help)\n"},
      {{"in", "--cuont"}, "tool: --cuont: not an option or argument tool takes (see --help)\n"},
      {{"in", "--count"}, "tool: --count: needs N, and none was given (see --help)\n"},
      {{}, "tool: IN is missing: the file to read (see --help)\n"},
  };
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.args);
    EXPECT_EQ(parsed.status, usage::kUsageStatus) << c.line;
    EXPECT_EQ(parsed.error, c.line);
  }
  EXPECT_EQ(parse({"--count", "3", "--seconds", "2.5", "in"}).status, std::nullopt);
  // Help wins over the missing IN, which alone would be a usage error.
  EXPECT_EQ(parse({"--help"}).status, 0);
}

}  // namespace
