/*
 * Prepares what the show needs before its program runs. open_recording changes the machine's
 * options on the command line, open_audio reads the options in force to decide whether to open a
 * device, and answer_programs connects the programs' calls to the player core and starts the
 * stream.
 */
#include "show_setup.h"

#include <cstdio>

#include "error_line.h"
#include "pc/regs.h"
#include "pc/shared.h"

namespace bramblix {

bool open_recording(CommandLine& line, bool speed_given, int rate, const player::Song& song,
                    std::unique_ptr<RecordingSession>& recording) {
  // True with `recording` left as it was: asking for no recording is not a failure.
  if (!line.record.recording()) return true;
  std::string why;
  recording = RecordingSession::open(line.record, rate, song.output_channels(), why);
  if (!recording) {
    error_line(why);
    return false;
  }
  // Tested before virtual_clock is set below, or the notice could never appear.
  if (speed_given && !line.machine.virtual_clock) error_line(kRecordSpeedNotice);
  line.machine.headless = true;  // no window, no audio device
  line.machine.virtual_clock = true;
  return true;
}

void report_setup(const player::VtoOptions& vto, const std::string& song_path,
                  const std::string& program) {
  if (!pc::options().verbose) return;
  std::fprintf(stderr,
               "bramblix: /d:%s (%s) at %d Hz, port %s, irq %s, dma %s (kept, not used), "
               "volume %d; song %s; running %s\n",
               vto.device.c_str(), vto.stereo() ? "stereo" : "mono", vto.rate, vto.port.c_str(),
               vto.irq.c_str(), vto.dma.c_str(), vto.volume, song_path.c_str(), program.c_str());
}

std::unique_ptr<player::AudioOutput> open_audio(const player::VtoOptions& vto,
                                                const player::Song& song, bool quiet) {
  std::unique_ptr<player::AudioOutput> audio;
  const auto notice = speed_notice(pc::options().speed);
  if (!pc::options().headless && notice && !quiet) error_line(*notice);
  // A speed notice rules out the device even when `quiet` keeps it from being printed; the result
  // is then null, as it is for a headless run or a failed open.
  if (!pc::options().headless && !notice) {
    std::string why;
    audio = player::AudioOutput::open(vto.rate, song.output_channels(), why);
    if (!audio) {
      error_line("no audio device (" + why + "); the song runs silently on the clock");
    } else if (pc::options().verbose) {
      std::fprintf(stderr, "bramblix: audio through %s, %d-frame device buffer\n",
                   audio->driver_name().c_str(), audio->device_frames());
    }
  }
  return audio;
}

void answer_programs(const player::ResidentPlayer& resident, player::PlayerCore& core,
                     player::StreamDriver& driver) {
  // The values a program must pass come first, then the reply, which ends with the resident
  // player's identifier.
  pc::install_multiplex_answer({kDvtCheckAX, kDvtCheckBX, kDvtCheckCX, kDvtReplyAX, kDvtReplyBX,
                                kDvtReplyCX, resident.identifier});
  pc::install_far_routine(resident.entry, [&core, &driver](std::uint16_t command) {
    // Held across both steps, so no other holder of this mutex gets in between catching up and the
    // command.
    std::lock_guard lock(core.mutex());
    driver.catch_up();  // a start begins at this very moment of the machine clock
    core.command(command);
    // A start or restart: the stream, waiting for a song that stood still, goes on.
    if (command == 0 || command == 3) pc::announce_change();
  });
  // Last, so both answers are in place before the stream runs.
  driver.start();
}

}  // namespace bramblix
