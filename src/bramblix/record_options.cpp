/*
 * Takes the recording options from the command line to the recorder's settings in stages. Parsing
 * checks each value by itself and stores the rate and size as text. record_refusal then judges the
 * combination, and record_length_refusal asks for a length once it is known whose program runs.
 * record_settings parses the stored text again and adds the music's rate and channels. The refusal
 * functions return nothing when the options are acceptable.
 */
#include "record_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "usage/usage.h"

namespace bramblix {

namespace {

// What a picture size may be: the largest is what a 4K screen shows, beyond which a file only
// grows (and its encoder's memory, by gigabytes).
constexpr const char* kRecordSizes =
    "WIDTHxHEIGHT, both even, from 320x200 to 3840x2160 (a 4K screen)";
// The longest recording asked for, in seconds.
constexpr double kLongestRecordSeconds = 86400;

// Compares the ending without regard to case, so "show.MKV" passes.
bool recordable_extension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "takes.mkv/show" has no extension and is
  // refused.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string extension = path.substr(dot);
  // tolower is undefined for negative values, which a plain char can hold for bytes outside ASCII;
  // hence the cast to unsigned char.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  constexpr std::array kExtensions{".mkv", ".mp4", ".webm", ".gif"};
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

}  // namespace

// options must outlive the parse, since the callbacks and bound values write into it. The seconds
// start at the smallest double above zero, which shuts out 0 itself: in RecordOptions that value
// means no length was given.
void add_record_options(CLI::App& app, RecordOptions& options) {
  app.add_option("--record", options.file,
                 "Record the show, headless and as fast as this machine can, to FILE: .mkv "
                 "(lossless FFV1 + FLAC), .mp4 (H.264 + AAC), .webm (VP9 + Opus) or .gif (the "
                 "display's colours, 50 frames a second, no sound)")
      ->type_name("FILE");
  app.add_option_function<std::string>(
         "--record-fps",
         [&options](const std::string& text) {
           // Only whether it parses matters here; the text is kept because an empty string is what
           // marks the option as not given.
           if (!recording::parse_frame_rate(text)) {
             throw usage::refusal("--record-fps", text,
                                  "a frame rate: a whole number or fraction of whole numbers up "
                                  "to 1000 a second (60, 30000/1001), or display");
           }
           options.fps = text;
         },
         "Frames a second in the recording (whole frames, never blended; default the "
         "display's 70.086)")
      ->type_name("N");
  app.add_option_function<std::string>(
         "--record-size",
         [&options](const std::string& text) {
           // Filled by the parser and then dropped; record_settings derives the dimensions again.
           int width = 0;
           int height = 0;
           if (!recording::parse_frame_size(text, width, height)) {
             // An empty value is shown as '' so that the message still has something visible to
             // quote.
             throw usage::refusal("--record-size", text.empty() ? "''" : text, kRecordSizes);
           }
           options.size = text;
         },
         "Picture size of an .mp4 or .webm recording (default 1600x1200)")
      ->type_name("WxH");
  // Up to a day: a show lasts minutes, and the file must have an end.
  usage::add_number(app, "--record-seconds", options.seconds, std::nextafter(0.0, 1.0),
                    kLongestRecordSeconds,
                    "a number of seconds, more than 0 and at most 86400 (a day)",
                    "Length of the recording in seconds of the show (needed with a PROGRAM that "
                    "is not the show's own)")
      ->type_name("N");
}

std::optional<std::string> record_refusal(const RecordOptions& options, bool unpaced) {
  if (!options.recording()) {
    // Without a file the other options would silently do nothing, so any of them alone is refused.
    // --unpaced matters only when recording and is not looked at here.
    if (!options.fps.empty() || !options.size.empty() || options.seconds > 0) {
      return "--record-fps, --record-size and --record-seconds need --record FILE";
    }
    return std::nullopt;
  }
  if (!recordable_extension(options.file)) {
    return "--record " + options.file + ": takes a file name ending in .mkv, .mp4, .webm or .gif";
  }
  if (unpaced) {
    return "--record cannot be combined with --unpaced: a program that never waits for the "
           "display keeps the recording's clock from moving";
  }
  return std::nullopt;
}

// own_program is true for a program that is not the show's own. The show's own program needs no
// length.
std::optional<std::string> record_length_refusal(const RecordOptions& options, bool own_program) {
  if (!options.recording() || !own_program || options.seconds > 0) return std::nullopt;
  return "--record with a program other than the show's own needs --record-seconds N: it may "
         "never end by itself";
}

// On refusal returns nothing and puts the message in why; on success why is left untouched.
std::optional<recording::RecordSettings> record_settings(const RecordOptions& options, int rate,
                                                         int channels, std::string& why) {
  recording::RecordSettings settings;
  settings.sample_rate = rate;
  settings.channels = channels;
  // An option not given leaves the recorder's default in place, here for the rate and below for
  // the size.
  if (!options.fps.empty()) {
    const auto fps = recording::parse_frame_rate(options.fps);
    if (!fps) {
      why = "--record-fps " + options.fps + ": not a frame rate (60, 30000/1001 or display)";
      return std::nullopt;
    }
    settings.frame_rate = *fps;
  }
  // The size is parsed straight into settings; a failure returns nothing, so a half-filled result
  // never gets out.
  if (!options.size.empty() &&
      !recording::parse_frame_size(options.size, settings.width, settings.height)) {
    why = "--record-size " + options.size + ": takes " + kRecordSizes;
    return std::nullopt;
  }
  return settings;
}

}  // namespace bramblix
