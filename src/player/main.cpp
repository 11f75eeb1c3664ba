// bramblix: the stand-in module player. Reads BRAMBLIX.VTO, plays the song, creates the
// machine, and runs the show's first program as its child, keeping the shared record for it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <mutex>
#include <string>

#include <unistd.h>

#include "audio_output.h"
#include "crash_line.h"
#include "mixer_watchdog.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "pc/regs.h"
#include "pc/shared.h"
#include "pc/time.h"
#include "player_core.h"
#include "printable.h"
#include "read_file.h"
#include "record_options.h"
#include "recording_session.h"
#include "resident.h"
#include "show_check.h"
#include "show_ending.h"
#include "show_progress.h"
#include "song.h"
#include "song_preflight.h"
#include "stream_driver.h"
#include "vto_options.h"
#include "watch_options.h"

namespace {

// Names and lines from the options file are shown escaped: they may hold terminal escapes.
void error_line(const std::string& text) {
  std::fprintf(stderr, "bramblix: %s\n", player::printable(text).c_str());
}

// The options file, or the loader's defaults when there is none. Empty on a malformed file.
std::optional<player::VtoOptions> read_options() {
  const auto found = pc::dos::find_file(player::kVtoFileName);
  // A missing file is no failure: the defaults stand in and the show goes on. An unreadable or
  // malformed one returns no value, and main then exits with 1.
  if (!found) {
    error_line(std::string("no ") + player::kVtoFileName +
               " here; using the loader's defaults (/d:GUS /f:22050 /port: $220 /irq:5 /dma:1 "
               "/v:80, ASTRELLC.MOD, /sh:RUNDALE.EXE)");
    return player::default_vto();
  }
  std::string why;
  const auto text = player::read_regular_file(*found, player::kMaxOptionsBytes, why);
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

}  // namespace

// The options, the song and the program's name are checked before create_machine; then come the
// record, the core, the driver and the answers the program looks for, and only then the child.
// Locals are destroyed in reverse order, so what refers to core_mutex, core or driver has to be
// declared after them.
int main(int argc, char** argv) {
  if (!pc::host_may_start()) return 1;  // never a player under a player
  // A program started on its own that needs a window or a capture runs under this host mode.
  if (const auto status = pc::host_program_if_asked(argc, argv)) return *status;

  CLI::App app{
      "bramblix: the module player of the show; plays the song from BRAMBLIX.VTO and "
      "runs the program named after /sh: (or PROGRAM)"};
  pc::Options machine_options;
  pc::add_machine_options(app, machine_options);
  std::string program_arg;
  app.add_option("PROGRAM", program_arg, "program to run instead of the one after /sh:");
  player::WatchOptions watch;
  player::add_watch_options(app, watch);
  player::RecordOptions record_options;
  player::add_record_options(app, record_options);
  app.footer(app.get_footer() + "\n" + pc::window_keys_help());
  bool check_only = false;
  app.add_flag("--check", check_only,
               "check the pictures and the song the show will read, say what is wrong, and exit "
               "(1 if anything is)");
  // The macro returns from main itself, on a bad option and also after --help.
  CLI11_PARSE(app, argc, argv);
  if (const auto refusal = player::record_refusal(record_options, machine_options.unpaced)) {
    error_line(*refusal);
    return 1;
  }

  const auto vto = read_options();
  if (!vto) return 1;
  if (check_only) return player::report_show_check(*vto, stdout) ? 0 : 1;
  const std::string program = program_arg.empty() ? vto->program : program_arg;
  player::report_before_show(*vto, program);
  // The second argument tells whether PROGRAM is another file than the one after /sh:. The files
  // found are compared, not the names typed, so another spelling that finds the same file does not
  // count as another program.
  if (const auto refusal = player::record_length_refusal(
          record_options, !program_arg.empty() && pc::dos::find_file(program_arg) !=
                                                      pc::dos::find_file(vto->program))) {
    error_line(*refusal);
    return 1;
  }
  if (program.empty()) {
    error_line(std::string(player::kVtoFileName) +
               " names no program after /sh: and none was "
               "given on the command line");
    return 1;
  }

  const auto song_path = pc::dos::find_file(vto->song);
  if (!song_path) {
    error_line("cannot find the song " + vto->song + " in the current directory");
    return 1;
  }
  std::string why;
  const auto read = player::read_regular_file(*song_path, player::kMaxSongBytes, why);
  if (!read) {
    error_line("cannot read the song " + *song_path + ": " + why);
    return 1;
  }
  const std::string& song_bytes = *read;
  // Only a view: the bytes stay in `read`, which lives until main returns.
  const std::span<const std::uint8_t> song_file{
      reinterpret_cast<const std::uint8_t*>(song_bytes.data()), song_bytes.size()};
  // The module library gets the song in this process only after it played it safely in a
  // sandboxed child.
  const player::SongPreflight check = player::preflight_song(song_file, vto->rate, vto->stereo());
  if (!check.playable) {
    error_line("cannot play " + *song_path + ": " + check.why);
    return 1;
  }
  player::end_show_on_crash(*song_path);
  auto song = player::Song::load(song_file, vto->rate, vto->stereo(), why);
  if (!song) {
    error_line("cannot play " + *song_path + ": " + why);
    return 1;
  }
  // Plays the song muted up to the chosen order. This fails when the song has no such order or
  // loops before reaching it.
  if (!song->restart_at(watch.from)) {
    error_line(player::start_order_error(watch.from, vto->song, song->length()));
    return 1;
  }
  song->set_separation(watch.separation);
  if (!pc::dos::find_file(program)) {
    error_line("cannot find the program " + program + " in the current directory");
    return 1;
  }

  std::unique_ptr<player::RecordingSession> recording;
  if (record_options.recording()) {
    recording =
        player::RecordingSession::open(record_options, vto->rate, song->output_channels(), why);
    if (!recording) {
      error_line(why);
      return 1;
    }
    // Has to be asked before virtual_clock is set below, or the notice would never be shown.
    if (app.count("--speed") > 0 && !machine_options.virtual_clock) {
      error_line(player::kRecordSpeedNotice);
    }
    // Both must be set before create_machine gets the options. Being headless also leaves `audio`
    // empty further down, and the driver feeds its tap only without a device.
    machine_options.headless = true;  // no window, no audio device
    machine_options.virtual_clock = true;
  }

  pc::create_machine(machine_options, "bramblix");
  if (pc::options().verbose) {
    std::fprintf(stderr,
                 "bramblix: /d:%s (%s) at %d Hz, port %s, irq %s, dma %s (kept, not used), "
                 "volume %d; song %s; running %s\n",
                 vto->device.c_str(), vto->stereo() ? "stereo" : "mono", vto->rate,
                 vto->port.c_str(), vto->irq.c_str(), vto->dma.c_str(), vto->volume,
                 song_path->c_str(), program.c_str());
  }

  const player::ResidentPlayer resident = player::install_resident(
      static_cast<std::uint8_t>(vto->volume), static_cast<std::uint8_t>(song->module_channels()));
  TDVTInfo* record = pc::far_as<TDVTInfo>(resident.record);
  std::mutex core_mutex;
  player::PlayerCore core(*song, record);
  // The result can be ignored: the same order was reached above. As nothing plays yet, the core
  // notes that the song stands there, and the first command 3 need not play up to it again.
  core.set_start_order(watch.from);

  std::unique_ptr<player::AudioOutput> audio;
  const auto speed_notice = player::speed_notice(pc::options().speed);
  if (!pc::options().headless && speed_notice && !watch.quiet) error_line(*speed_notice);
  // With a speed notice the device stays closed even when watch.quiet hides the notice; the song
  // then follows the machine clock.
  if (!pc::options().headless && !speed_notice) {
    audio = player::AudioOutput::open(vto->rate, song->output_channels(), why);
    if (!audio) {
      error_line("no audio device (" + why + "); the song runs silently on the clock");
    } else if (pc::options().verbose) {
      std::fprintf(stderr, "bramblix: audio through %s, %d-frame device buffer\n",
                   audio->driver_name().c_str(), audio->device_frames());
    }
  }
  player::StreamDriver driver(core, core_mutex, std::move(audio), vto->rate, false,
                              recording.get());

  // Both answers are in place before the program is spawned, so it finds the player at its first
  // look.
  pc::install_multiplex_answer({kDvtCheckAX, kDvtCheckBX, kDvtCheckCX, kDvtReplyAX, kDvtReplyBX,
                                kDvtReplyCX, resident.identifier});
  pc::install_far_routine(resident.entry, [&](std::uint16_t command) {
    std::lock_guard lock(core_mutex);
    driver.catch_up();  // a start begins at this very moment of the machine clock
    core.command(command);
    // A start or restart: the stream, waiting for a song that stood still, goes on.
    if (command == 0 || command == 3) pc::announce_change();
  });
  // Started before the child exists, because the sink's begin has to run before any command
  // arrives.
  driver.start();
  const player::MixerWatchdog watchdog(
      core_mutex, [record] { return pc::shared_load32(&record->tickCounter); }, *song_path);

  const auto child = pc::spawn_program(program);
  if (!child) {
    driver.stop();
    error_line("cannot start the program " + program);
    return 1;
  }
  player::ShowProgress progress(
      record, player::ShowProgress::style_for(watch.quiet, isatty(STDERR_FILENO) != 0), watch.from);
  // Declared after driver, as its destructor joins the fading thread, which still uses driver.
  player::ShowEnding ending(driver, player::kEndFadeSeconds);
  pc::HostHooks hooks;
  hooks.song = {record, [&core] { return core.heard_speed(); },
                [&core] { return core.heard_tempo(); }};
  if (recording) {
    recording->show_progress(progress.style_for(watch.quiet, isatty(STDERR_FILENO) != 0), record,
                             watch.from, *child);
    // A false from on_frame switches the machine off. No ending hooks are set on this path, so
    // ShowEnding adds no fade to a recording.
    hooks.on_frame = [&](std::int64_t frame_ns) {
      if (!recording->on_frame(frame_ns)) pc::switch_off();
    };
  } else {
    if (pc::options().headless) progress.start(*child);
    hooks.begin_ending = [&ending](bool window_shown) { ending.begin(window_shown); };
    hooks.ending_done = [&ending] { return ending.over(); };
  }
  const int status = pc::host_until_exit(*child, hooks);
  progress.stop();
  if (recording) {
    // The tap is called on the driver's thread, so the driver stops before finish is called.
    driver.stop();
    pc::remove_far_routine();
    pc::remove_multiplex_answer();
    // By the usual convention a status of 128 or more means a signal ended the program: 143 is 128
    // + 15, SIGTERM. Such a recording is finished as incomplete, unless its length had been
    // reached.
    const bool whole = recording->length_reached() || status < 128;
    if (!recording->finish(!whole, watch.quiet)) return 1;
    // A recording that reached its length counts as a success, whatever status the program ended
    // with.
    return recording->length_reached() ? 0 : status;
  }
  const bool ended_by_itself = ending.begun();  // not ended in the window nor by a signal
  driver.stop();
  if (ended_by_itself && !watch.quiet && isatty(STDERR_FILENO)) error_line("the show is over");
  // The routine refers to core_mutex, driver and core, so it goes before they are destroyed on
  // return.
  pc::remove_far_routine();
  pc::remove_multiplex_answer();
  return status;
}
