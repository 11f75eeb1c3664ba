// Recording the show into a video file is the native host's (FFmpeg): the browser build refuses
// --record in one line.
#include "recording_session.h"

namespace bramblix {

std::unique_ptr<RecordingSession> RecordingSession::open(const RecordOptions&, int, int,
                                                         std::string& why) {
  why = "--record is not available here; record the show with the native bramblix";
  return nullptr;
}

}  // namespace bramblix

namespace recording {

std::string supported_extensions_message(const std::string&) {
  return "--record is not available here; record the show with the native bramblix";
}

// Only destroyed through the session's pointer, which is never set here.
class Recorder::Impl {};
Recorder::~Recorder() = default;

}  // namespace recording
