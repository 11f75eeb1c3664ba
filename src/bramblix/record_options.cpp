#include "record_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cctype>

namespace bramblix {

namespace {

bool recordable_extension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string extension = path.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  constexpr std::array kExtensions{".mkv", ".mp4", ".webm", ".gif"};
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

}  // namespace

void add_record_options(CLI::App& app, RecordOptions& options) {
  app.add_option("--record", options.file,
                 "Record the show, headless and as fast as this machine can, to FILE: .mkv "
                 "(lossless FFV1 + FLAC), .mp4 (H.264 + AAC), .webm (VP9 + Opus) or .gif (the "
                 "display's colours, 50 frames a second, no sound)")
      ->type_name("FILE");
  app.add_option("--record-fps", options.fps,
                 "Frames a second in the recording (whole frames, never blended; default the "
                 "display's 70.086)")
      ->type_name("N");
  app.add_option("--record-size", options.size,
                 "Frame size of an .mp4, .webm or .gif recording (default 1600x1200, a GIF "
                 "320x200): the picture scaled by whole steps, centred, square pixels")
      ->type_name("WxH");
  app.add_option("--record-seconds", options.seconds,
                 "Length of the recording in seconds of the show (needed with a PROGRAM that is "
                 "not the show's own)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
}

std::optional<std::string> record_refusal(const RecordOptions& options, bool unpaced) {
  if (!options.recording()) {
    if (!options.fps.empty() || !options.size.empty() || options.seconds > 0) {
      return "--record-fps, --record-size and --record-seconds need --record FILE";
    }
    return std::nullopt;
  }
  if (!recordable_extension(options.file))
    return recording::supported_extensions_message(options.file);
  if (unpaced) {
    return "--record cannot be combined with --unpaced: a program that never waits for the "
           "display keeps the recording's clock from moving";
  }
  return std::nullopt;
}

std::optional<std::string> record_length_refusal(const RecordOptions& options, bool own_program) {
  if (!options.recording() || !own_program || options.seconds > 0) return std::nullopt;
  return "--record with a program other than the show's own needs --record-seconds N: it may "
         "never end by itself";
}

std::optional<recording::RecordSettings> record_settings(const RecordOptions& options, int rate,
                                                         int channels, std::string& why) {
  recording::RecordSettings settings;
  settings.sample_rate = rate;
  settings.channels = channels;
  if (!options.fps.empty()) {
    const auto fps = recording::parse_frame_rate(options.fps);
    if (!fps) {
      why = "--record-fps " + options.fps + ": not a frame rate (60, 30000/1001 or display)";
      return std::nullopt;
    }
    settings.frame_rate = *fps;
  }
  if (!options.size.empty() &&
      !recording::parse_frame_size(options.size, settings.width, settings.height)) {
    why = "--record-size " + options.size +
          ": not a size (WxH, both even, from 320x200 up to 7680x4320)";
    return std::nullopt;
  }
  return settings;
}

}  // namespace bramblix
