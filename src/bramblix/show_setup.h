// Setting up the show: the recording, the audio device, and the resident player's answers to the
// programs.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "command_line.h"
#include "player/audio_output.h"
#include "player/player_core.h"
#include "player/resident.h"
#include "player/song.h"
#include "player/stream_driver.h"
#include "recording_session.h"

namespace bramblix {

// Opens the recording the command line asks for (none when it asks for none) and makes the
// machine headless on a virtual clock for it. False (said why) when it cannot be opened.
bool open_recording(CommandLine& line, bool speed_given, int rate, const player::Song& song,
                    std::unique_ptr<RecordingSession>& recording);

// With --verbose, what the show plays and runs.
void report_setup(const player::VtoOptions& vto, const std::string& song_path,
                  const std::string& program);

// The audio device, or none: headless, at a speed the song cannot be heard at, or no device.
std::unique_ptr<player::AudioOutput> open_audio(const player::VtoOptions& vto,
                                                const player::Song& song, bool quiet);

// Installs the resident player's install check and command routine, and starts the stream.
void answer_programs(const player::ResidentPlayer& resident, player::PlayerCore& core,
                     player::StreamDriver& driver);

}  // namespace bramblix
