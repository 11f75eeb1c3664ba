// bramblix in a JavaScript host: the show's player and machine in one process, with the native
// player's command line. Under Node it runs headless in a show directory and writes the same
// captures; in the page (page_host.cpp) it plays to the page's canvas and audio output.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "command_line.h"
#include "desktop_options.h"
#include "error_line.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/one_process.h"
#include "pc/regs.h"
#include "player/player_core.h"
#include "player/resident.h"
#include "player/stream_driver.h"
#include "png/png_image.h"
#include "show_check.h"
#include "show_setup.h"
#include "show_song_file.h"
#include "song_preflight.h"
#include "usage/usage.h"

#include "web_host.h"

void bramblix_register_programs();

namespace {

// The child of the song's pre-flight: the song on standard input, played through here, where a
// crash or a hang of the module library ends this process alone. Exit 0: playable; 1: not, why
// on standard output.
int rehearse_from_stdin(int rate, bool stereo) {
  std::cin >> std::noskipws;
  const std::vector<std::uint8_t> file((std::istream_iterator<char>(std::cin)),
                                       std::istream_iterator<char>());
  std::string why;
  if (bramblix::rehearse_song(file, rate, stereo, why)) return 0;
  std::fputs(why.c_str(), stdout);
  return 1;
}

// Captures written as the native host writes them.
void write_captures_to(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  pc::one_process::set_capture_sink([dir](const std::string& name, const std::uint8_t* pixels,
                                          const std::array<std::uint8_t, 768>& dac) {
    std::string why;
    if (!png::write_indexed_png(dir + "/" + name, pixels, dac, why)) {
      bramblix::error_line("cannot write the capture " + name + ": " + why);
      pc::switch_off();
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--rehearse-song") {
    return rehearse_from_stdin(std::atoi(argv[2]), std::string(argv[3]) == "1");
  }
  CLI::App app{
      "bramblix (Node): the module player of the show; plays the song from BRAMBLIX.VTO and "
      "runs the program named after /sh: (or PROGRAM)"};
  bramblix::CommandLine line;
  bramblix::add_command_line(app, line);
  if (const auto status = usage::parse(app, argc, argv)) return *status;
  if (!web::host_shows_machine()) line.machine.headless = true;  // Node: no page, no audio
  if (const auto refusal = bramblix::record_refusal(line.record, line.machine.unpaced)) {
    bramblix::error_line(*refusal + " (see --help)");
    return usage::kUsageStatus;
  }

  // The command line's settings (no settings file here), in the show directory it runs in.
  const bramblix::Settings settings = bramblix::merge_settings(app, line, {});
  auto vto = bramblix::read_options(true);
  if (!vto) return 1;
  if (settings.volume) vto->volume = *settings.volume;
  if (line.check_only) {
    const std::string& program = line.program.empty() ? vto->program : line.program;
    return bramblix::report_show_check(*vto, program, stdout, line.desktop.song) ? 0 : 1;
  }
  const auto program = bramblix::choose_program(*vto, line);
  if (!program) return 1;
  const auto show_song = bramblix::open_show_song(*vto, line.watch, line.desktop.song);
  if (!show_song) return 1;
  player::Song& song = *show_song->song;
  bramblix_register_programs();
  web::register_library_state();
  if (!pc::dos::find_file(*program) || !pc::one_process::program_registered(*program)) {
    bramblix::error_line("cannot find the program " + *program + " in the current directory");
    return 1;
  }
  std::unique_ptr<bramblix::RecordingSession> recording;
  if (!bramblix::open_recording(line, app.count("--speed") > 0, vto->rate, song, recording)) {
    return 1;
  }

  pc::one_process::create_machine(line.machine, "bramblix");
  if (!line.machine.capture_dir.empty()) write_captures_to(line.machine.capture_dir);
  bramblix::report_setup(*vto, show_song->path, *program);
  const player::ResidentPlayer resident = player::install_resident(
      static_cast<std::uint8_t>(vto->volume), static_cast<std::uint8_t>(song.module_channels()));
  TDVTInfo* record = pc::far_as<TDVTInfo>(resident.record);
  player::PlayerCore core(song, record);
  core.set_start_order(line.watch.from);
  player::StreamDriver driver(core, bramblix::open_audio(*vto, song, line.watch.quiet), vto->rate);
  bramblix::answer_programs(resident, core, driver);
  web::show_begins(*record, core, show_song->title);

  const auto status = pc::one_process::run_program(*program);
  if (status) web::show_ends(driver);
  driver.stop();
  pc::remove_far_routine();
  pc::remove_multiplex_answer();
  if (!status) {
    bramblix::error_line("cannot start the program " + *program);
    web::show_over(1);
    return 1;
  }
  web::show_over(*status);
  return *status;
}
