// The recorder as the module bramblix-recorder.so gives it (recorder_module.cpp) and the player's
// own Recorder forwards to (recorder_loader.cpp): FFmpeg's libraries, about a hundred of them
// with what they need, are loaded only by a show that records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "recording/recorder.h"

namespace recording {

class RecorderBackend {
 public:
  virtual ~RecorderBackend() = default;
  virtual bool add_frame(const std::uint8_t* pixels, const std::uint8_t* dac) = 0;
  virtual bool add_audio(const std::int16_t* interleaved, std::size_t frames) = 0;
  virtual bool finish() = 0;
  virtual void abort() = 0;
  virtual const std::string& error() const = 0;
  virtual std::int64_t frames_given() const = 0;
  virtual std::int64_t frames_written() const = 0;
  virtual double seconds() const = 0;
};

// The module's one entry: Recorder::open's work, null with `why` as it says.
using OpenRecorderBackend = RecorderBackend* (*)(const std::string& path,
                                                 const RecordSettings& settings, std::string& why);
inline constexpr const char* kRecorderModule = "bramblix-recorder.so";
inline constexpr const char* kOpenRecorderBackend = "bramblix_open_recorder";

}  // namespace recording
