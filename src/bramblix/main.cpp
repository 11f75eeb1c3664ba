// bramblix: the stand-in module player. Reads BRAMBLIX.VTO, plays the song, creates the
// machine, and runs the show's first program as its child, keeping the shared record for it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "command_line.h"
#include "error_line.h"
#include "host/host.h"
#include "mixer_watchdog.h"
#include "pc/dos.h"
#include "pc/shared.h"
#include "player/player_core.h"
#include "player/resident.h"
#include "player/stream_driver.h"
#include "show_check.h"
#include "show_run.h"
#include "show_setup.h"
#include "show_song_file.h"

int main(int argc, char** argv) {
  if (!host::may_start()) return 1;  // never a player under a player
  // A program started on its own that needs a window or a capture runs under this host mode.
  if (const auto status = host::program_if_asked(argc, argv)) return *status;

  CLI::App app{
      "bramblix: the module player of the show; plays the song from BRAMBLIX.VTO and "
      "runs the program named after /sh: (or PROGRAM)"};
  bramblix::CommandLine line;
  bramblix::add_command_line(app, line);
  CLI11_PARSE(app, argc, argv);
  if (const auto refusal = bramblix::record_refusal(line.record, line.machine.unpaced)) {
    bramblix::error_line(*refusal);
    return 1;
  }

  const auto vto = bramblix::read_options();
  if (!vto) return 1;
  if (line.check_only) return bramblix::report_show_check(*vto, stdout) ? 0 : 1;
  const auto program = bramblix::choose_program(*vto, line);
  if (!program) return 1;
  const auto show_song = bramblix::open_show_song(*vto, line.watch);
  if (!show_song) return 1;
  player::Song& song = *show_song->song;
  if (!pc::dos::find_file(*program)) {
    bramblix::error_line("cannot find the program " + *program + " in the current directory");
    return 1;
  }
  std::unique_ptr<bramblix::RecordingSession> recording;
  if (!bramblix::open_recording(line, app.count("--speed") > 0, vto->rate, song, recording)) {
    return 1;
  }

  host::create_machine(line.machine, "bramblix");
  bramblix::report_setup(*vto, show_song->path, *program);
  const player::ResidentPlayer resident = player::install_resident(
      static_cast<std::uint8_t>(vto->volume), static_cast<std::uint8_t>(song.module_channels()));
  TDVTInfo* record = pc::far_as<TDVTInfo>(resident.record);
  player::PlayerCore core(song, record);
  core.set_start_order(line.watch.from);
  player::StreamDriver driver(core, bramblix::open_audio(*vto, song, line.watch.quiet), vto->rate,
                              false, recording.get());
  bramblix::answer_programs(resident, core, driver);
  const bramblix::MixerWatchdog watchdog(
      core.mutex(), [record] { return pc::shared_load32(&record->tickCounter); }, show_song->path);

  return bramblix::run_show(*program, record, core, driver, recording.get(), line.watch);
}
