/*
 * Prepares the start of the show: the parser's options are bound to one CommandLine, the options
 * file is read or its defaults taken, and the program is chosen from the two together. Failures
 * are told here through error_line, so a caller that gets an empty result need not explain it
 * again.
 */
#include "command_line.h"

#include "error_line.h"
#include "files/read_file.h"
#include "host/keys_help.h"
#include "pc/dos.h"
#include "show_check.h"

namespace bramblix {

// CLI11 keeps references to the fields, so `line` must outlive the parse and holds the typed
// values only after it. The keys help is appended to the footer the earlier calls left, so it
// stands below their text.
void add_command_line(CLI::App& app, CommandLine& line) {
  pc::add_machine_options(app, line.machine);
  app.add_option("PROGRAM", line.program, "program to run instead of the one after /sh:");
  add_watch_options(app, line.watch);
  add_record_options(app, line.record);
  add_desktop_options(app, line.desktop);
  app.footer(app.get_footer() + "\n" + host::window_keys_help());
  app.add_flag("--check", line.check_only,
               "check the pictures and the song the show will read, say what is wrong, and exit "
               "(1 if anything is)");
}

std::optional<player::VtoOptions> read_options(bool say_when_missing) {
  const auto found = pc::dos::find_file(player::kVtoFileName);
  if (!found) {
    if (say_when_missing)
      error_line(std::string("no ") + player::kVtoFileName +
                 " here; using the loader's defaults (/d:GUS /f:22050 /port: $220 /irq:5 /dma:1 "
                 "/v:80, ASTRELLC.MOD, /sh:RUNDALE.EXE)");
    return player::default_vto();
  }
  std::string why;
  const auto text = files::read_regular_file(*found, files::kMaxOptionsBytes, why);
  if (!text) {
    error_line("cannot read " + *found + ": " + why);
    return std::nullopt;
  }
  const player::VtoResult parsed = player::parse_vto(*text);
  if (!parsed.options) {
    error_line(std::string(player::kVtoFileName) +
               (parsed.error_line > 0 ? " line " + std::to_string(parsed.error_line) : "") + ": " +
               parsed.error);
  }
  return parsed.options;
}

std::optional<std::string> choose_program(const player::VtoOptions& vto, const CommandLine& line) {
  const std::string program = line.program.empty() ? vto.program : line.program;
  report_before_show(vto, program, line.desktop.song);
  // The second argument is true only when the command line names a program that find_file resolves
  // differently from the one after /sh:, so naming the same file again does not count as a change.
  if (const auto refusal = record_length_refusal(
          line.record, !line.program.empty() &&
                           pc::dos::find_file(line.program) != pc::dos::find_file(vto.program))) {
    error_line(*refusal);
    return std::nullopt;
  }
  if (program.empty()) {
    error_line(std::string(player::kVtoFileName) +
               " names no program after /sh: and none was "
               "given on the command line");
    return std::nullopt;
  }
  return program;
}

}  // namespace bramblix
