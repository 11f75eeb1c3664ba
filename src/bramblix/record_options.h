// The options for recording the show to a video file, and what they may not be combined with.
#pragma once

#include <optional>
#include <string>

#include "recording/recorder.h"

namespace CLI {
class App;
}

namespace bramblix {

struct RecordOptions {
  std::string file;    // --record FILE; empty: no recording
  std::string fps;     // --record-fps: empty for the display's own rate
  std::string size;    // --record-size WxH: empty for the format's default
  double seconds = 0;  // --record-seconds: 0 until the show ends by itself
  bool recording() const { return !file.empty(); }
};

// Adds --record, --record-fps, --record-size and --record-seconds.
void add_record_options(CLI::App& app, RecordOptions& options);

// The line that refuses the recording options as given, or nothing: an extension that cannot be
// recorded, the other options without --record, or --unpaced (a program that never waits for
// the display would keep the recording's clock from moving).
std::optional<std::string> record_refusal(const RecordOptions& options, bool unpaced);
// The line that refuses to record a program that is not the show's own (`own_program`) without
// a length, since it may never end by itself; or nothing.
std::optional<std::string> record_length_refusal(const RecordOptions& options, bool own_program);

// The recorder's settings for the music of `rate` Hz in `channels`, or the line that refuses the
// frame rate or the size.
std::optional<recording::RecordSettings> record_settings(const RecordOptions& options, int rate,
                                                         int channels, std::string& why);

// The notice for --speed given with --record: a recording runs on the virtual clock, as fast as
// this machine can, whatever speed was asked for.
inline constexpr const char* kRecordSpeedNotice =
    "--speed is ignored while recording: the machine runs on its virtual clock, as fast as this "
    "machine can";

}  // namespace bramblix
