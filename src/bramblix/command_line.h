// bramblix's command line, its options file, and the program the show starts with.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "desktop_options.h"
#include "pc/machine.h"
#include "player/vto_options.h"
#include "record_options.h"
#include "watch_options.h"

namespace bramblix {

struct CommandLine {
  pc::Options machine;
  std::string program;  // empty: the one after /sh:
  WatchOptions watch;
  RecordOptions record;
  DesktopOptions desktop;
  bool check_only = false;
};

void add_command_line(CLI::App& app, CommandLine& line);

// The options file, or the loader's defaults when there is none (said in one line when
// `say_when_missing`). Empty on a malformed file.
std::optional<player::VtoOptions> read_options(bool say_when_missing = true);

// The program to run, after telling what the show will read; empty (said why) when there is none
// or a recording cannot be made of it.
std::optional<std::string> choose_program(const player::VtoOptions& vto, const CommandLine& line);

}  // namespace bramblix
