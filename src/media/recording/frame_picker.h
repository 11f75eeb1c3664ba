// Which display frames a file at another frame rate shows: at each of its frames, the display
// frame of that moment, whole. Integer arithmetic only, so the choice never drifts.
#pragma once

#include <cstdint>

#include "recording/recorder.h"

namespace recording {

class FramePicker {
 public:
  FramePicker(FrameRate display, FrameRate file);
  // How many frames of the file the next display frame fills (0, 1 or more).
  std::int64_t next();
  std::int64_t display_frames() const { return display_frames_; }
  std::int64_t file_frames() const { return file_frames_; }

 private:
  std::int64_t per_display_frame_;  // a display frame's length, in units of ...
  std::int64_t per_file_frame_;     // ... which a file frame's length is this many
  std::int64_t display_frames_ = 0;
  std::int64_t file_frames_ = 0;
};

}  // namespace recording
