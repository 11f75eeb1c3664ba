#include "frame_picker.h"

namespace recording {

// Display frame k lasts from k * den_d / num_d to (k + 1) * den_d / num_d seconds; file frame j
// starts at j * den_f / num_f. Multiplying by num_d * num_f makes both lengths whole numbers.
FramePicker::FramePicker(FrameRate display, FrameRate file)
    : per_display_frame_(display.den * file.num), per_file_frame_(file.den * display.num) {}

std::int64_t FramePicker::next() {
  ++display_frames_;
  // File frames that start before the end of this display frame: j * per_file < end.
  const std::int64_t end = display_frames_ * per_display_frame_;
  const std::int64_t total = (end + per_file_frame_ - 1) / per_file_frame_;
  const std::int64_t count = total - file_frames_;
  file_frames_ = total;
  return count;
}

}  // namespace recording
