/*
 * Turns FFmpeg's error codes into text for the recording's messages.
 */
#include "ffmpeg_handles.h"

namespace recording {

std::string av_error_text(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

}  // namespace recording
