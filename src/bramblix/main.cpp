// bramblix: the stand-in module player. Reads BRAMBLIX.VTO, plays the song, creates the
// machine, and runs the show's first program as its child, keeping the shared record for it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <mutex>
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
  player::CommandLine line;
  player::add_command_line(app, line);
  CLI11_PARSE(app, argc, argv);
  if (const auto refusal = player::record_refusal(line.record, line.machine.unpaced)) {
    player::error_line(*refusal);
    return 1;
  }

  const auto vto = player::read_options();
  if (!vto) return 1;
  if (line.check_only) return player::report_show_check(*vto, stdout) ? 0 : 1;
  const auto program = player::choose_program(*vto, line);
  if (!program) return 1;
  const auto show_song = player::open_show_song(*vto, line.watch);
  if (!show_song) return 1;
  player::Song& song = *show_song->song;
  if (!pc::dos::find_file(*program)) {
    player::error_line("cannot find the program " + *program + " in the current directory");
    return 1;
  }
  std::unique_ptr<player::RecordingSession> recording;
  if (!player::open_recording(line, app.count("--speed") > 0, vto->rate, song, recording)) return 1;

  host::create_machine(line.machine, "bramblix");
  player::report_setup(*vto, show_song->path, *program);
  const player::ResidentPlayer resident = player::install_resident(
      static_cast<std::uint8_t>(vto->volume), static_cast<std::uint8_t>(song.module_channels()));
  TDVTInfo* record = pc::far_as<TDVTInfo>(resident.record);
  std::mutex core_mutex;
  player::PlayerCore core(song, record);
  core.set_start_order(line.watch.from);
  player::StreamDriver driver(core, core_mutex, player::open_audio(*vto, song, line.watch.quiet),
                              vto->rate, false, recording.get());
  player::answer_programs(resident, core, core_mutex, driver);
  const player::MixerWatchdog watchdog(
      core_mutex, [record] { return pc::shared_load32(&record->tickCounter); }, show_song->path);

  return player::run_show(*program, record, core, driver, recording.get(), line.watch);
}
