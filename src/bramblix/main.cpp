// bramblix: the stand-in module player. Reads BRAMBLIX.VTO, plays the song, creates the
// machine, and runs the show's first program as its child, keeping the shared record for it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "command_line.h"
#include "desktop_options.h"
#include "error_line.h"
#include "host/host.h"
#include "mixer_watchdog.h"
#include "pc/dos.h"
#include "pc/shared.h"
#include "player/player_core.h"
#include "player/resident.h"
#include "player/stream_driver.h"
#include "show_check.h"
#include "show_place.h"
#include "show_run.h"
#include "show_setup.h"
#include "show_song_file.h"
#include "usage/usage.h"

// The locals below are destroyed in reverse order, and later ones hold references or pointers to
// earlier ones. Keep the song, recording, core, driver and watchdog declared in this order.
int main(int argc, char** argv) {
  if (!host::may_start()) return 1;  // never a player under a player
  // A program started on its own that needs a window or a capture runs under this host mode.
  if (const auto status = host::program_if_asked(argc, argv)) return *status;

  CLI::App app{
      "bramblix: the module player of the show; plays the song from BRAMBLIX.VTO and "
      "runs the program named after /sh: (or PROGRAM)"};
  bramblix::CommandLine line;
  bramblix::add_command_line(app, line);
  if (const auto status = usage::parse(app, argc, argv)) return *status;
  // Looks only at the parsed options, so a bad combination ends with the usage status before any
  // settings are read or the machine is created.
  if (const auto refusal = bramblix::record_refusal(line.record, line.machine.unpaced)) {
    bramblix::error_line(*refusal + " (see --help)");
    return usage::kUsageStatus;
  }
  // Tested before the run moves into the show's place. An empty capture_dir skips the test, and
  // why lives through the if so the message can quote it.
  if (std::string why; !line.machine.capture_dir.empty() &&
                       !host::capture_directory_ready(line.machine.capture_dir, why)) {
    bramblix::error_line("--capture " + line.machine.capture_dir + ": cannot write there (" + why +
                         ")");
    return 1;
  }

  // The settings file under the command line; then into the show's place (the installed show
  // runs in the user's own show folder).
  const bramblix::UserFolders folders = bramblix::user_folders();
  const bramblix::Settings settings = bramblix::read_and_merge_settings(app, line, folders);
  const bramblix::ShowPlace place = bramblix::enter_show_place(folders);

  auto vto = bramblix::read_options(place.installed.empty());
  if (!vto) return 1;
  // Kept before a volume from the settings replaces it, since the configuration report needs the
  // file's own value too.
  const int volume_in_file = vto->volume;
  if (settings.volume) vto->volume = *settings.volume;
  // Comes after the merge, so the report shows the settings in effect, and before a program is
  // chosen or a song opened.
  if (line.desktop.print_config) {
    std::fputs(bramblix::config_report({&settings, volume_in_file, folders.config_file(),
                                        line.machine.screenshot_dir, place.folder, place.installed})
                   .c_str(),
               stdout);
    return 0;
  }
  if (line.check_only) {
    // A program given on the command line wins over the one named in the options file.
    const std::string& program = line.program.empty() ? vto->program : line.program;
    return bramblix::report_show_check(*vto, program, stdout, line.desktop.song) ? 0 : 1;
  }
  const auto program = bramblix::choose_program(*vto, line);
  if (!program) return 1;
  const auto show_song = bramblix::open_show_song(*vto, line.watch, line.desktop.song);
  if (!show_song) return 1;
  player::Song& song = *show_song->song;
  // The name is looked up in the current directory, so this has to follow enter_show_place.
  if (!pc::dos::find_file(*program)) {
    bramblix::error_line("cannot find the program " + *program + " in the current directory");
    return 1;
  }
  // Declared before the driver, which keeps only the raw pointer: the session is then destroyed
  // after it. The pointer stays null when nothing is recorded.
  std::unique_ptr<bramblix::RecordingSession> recording;
  if (!bramblix::open_recording(line, app.count("--speed") > 0, vto->rate, song, recording)) {
    return 1;
  }

  host::create_machine(line.machine, "bramblix");
  bramblix::report_setup(*vto, show_song->path, *program);
  // Needs the machine to exist, because the resident player's record is reached through a far
  // pointer into its memory. Volume and channel count are each narrowed to one byte.
  const player::ResidentPlayer resident = player::install_resident(
      static_cast<std::uint8_t>(vto->volume), static_cast<std::uint8_t>(song.module_channels()));
  TDVTInfo* record = pc::far_as<TDVTInfo>(resident.record);
  player::PlayerCore core(song, record);
  // The start order is set before the driver is given the core.
  core.set_start_order(line.watch.from);
  player::StreamDriver driver(core, bramblix::open_audio(*vto, song, line.watch.quiet), vto->rate,
                              false, recording.get());
  bramblix::answer_programs(resident, core, driver);
  // Declared last so that it is destroyed first: its destructor joins the probing thread while the
  // core's mutex and the record are still there.
  const bramblix::MixerWatchdog watchdog(
      core.mutex(), [record] { return pc::shared_load32(&record->tickCounter); }, show_song->path);

  return bramblix::run_show(*program, record, core, driver, recording.get(), line.watch,
                            show_song->title, show_song->reaches_show_end);
}
