#include "recording/recorder.h"

#include <array>
#include <cstring>
#include <optional>

#include "audio_encoder.h"
#include "files/write_file.h"
#include "frame_picker.h"
#include "muxer.h"
#include "output_format.h"
#include "video_encoder.h"

namespace recording {

using namespace recording;

namespace {

constexpr std::size_t kPixels = 64000;
constexpr std::size_t kDacBytes = 768;

// The settings as the format takes them: its own size when none is given, and a GIF's 50 frames
// a second for the display's rate.
RecordSettings settings_for(const OutputFormat& format, RecordSettings s) {
  if (s.width == 0 && s.height == 0) {
    s.width = format.default_width;
    s.height = format.default_height;
  }
  if (format.indexed && s.frame_rate == kDisplayFrameRate) s.frame_rate = FrameRate{50, 1};
  return s;
}

std::string check_settings(const OutputFormat& format, const RecordSettings& s) {
  if (s.frame_rate.num <= 0 || s.frame_rate.den <= 0 || s.frame_rate.num > 1'000'000 ||
      s.frame_rate.den > 1'000'000) {
    return "the frame rate must be a positive fraction of whole numbers up to 1000000";
  }
  // A GIF gives each frame a whole number of centiseconds; browsers slow down frames shorter
  // than 2.
  if (format.indexed && (100 * s.frame_rate.den % s.frame_rate.num != 0 ||
                         100 * s.frame_rate.den / s.frame_rate.num < 2)) {
    return "a GIF's frame rate must be 100 / k frames a second for a whole k of at least 2 "
           "(50, 25, 20, ...)";
  }
  if (s.width < 320 || s.height < 200 || s.width % 2 != 0 || s.height % 2 != 0) {
    return "the picture size must be even and at least 320 x 200";
  }
  if (s.channels < 0 || s.channels > 2) return "the sound must be mono, stereo or none";
  if (s.channels > 0 && (s.sample_rate < 8000 || s.sample_rate > 192000)) {
    return "the sound's rate must be within 8000..192000 Hz";
  }
  return "";
}

}  // namespace

class Recorder::Impl {
 public:
  Impl(std::string path, const RecordSettings& settings)
      : path(std::move(path)), settings(settings), picker(kDisplayFrameRate, settings.frame_rate) {}

  // Ends the recording, saying what failed, and removes what was written.
  bool fail(const std::string& what, int error) {
    if (failed || finished) return false;
    failed = true;
    const int io = muxer != nullptr ? muxer->io_error() : 0;
    if (io < 0) {
      message = "cannot write " + path + ": " + av_error_text(io);
    } else {
      message = "cannot record " + path + ": " + what + ": " + av_error_text(error);
    }
    close_and_remove();
    return false;
  }

  void close_and_remove() {
    audio.reset();
    video.reset();
    muxer.reset();
    if (file) file->discard();
  }

  std::string path;
  std::optional<files::OutputFile> file;  // unnamed until the recording is complete
  RecordSettings settings;
  FramePicker picker;
  std::unique_ptr<Muxer> muxer;
  std::unique_ptr<VideoEncoder> video;
  std::unique_ptr<AudioEncoder> audio;
  std::array<std::uint8_t, kPixels + kDacBytes> last{};  // the frame encoded last
  bool has_last = false;
  bool failed = false;
  bool finished = false;
  std::string message;
};

Recorder::Recorder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Recorder::~Recorder() {
  abort();
}

std::unique_ptr<Recorder> Recorder::open(const std::string& path, const RecordSettings& given,
                                         std::string& why) {
  const OutputFormat* format = format_for_path(path);
  if (format == nullptr) {
    why = supported_extensions_message(path);
    return nullptr;
  }
  const RecordSettings settings = settings_for(*format, given);
  if (const std::string problem = check_settings(*format, settings); !problem.empty()) {
    why = "cannot record " + path + ": " + problem;
    return nullptr;
  }
  // The encoders' own reports (settings, statistics) would garble a progress line on the
  // terminal; whatever goes wrong comes back as the one line in `why`.
  if (av_log_get_level() == AV_LOG_INFO) av_log_set_level(AV_LOG_FATAL);
  // Written the one safe way, and by one recorder at a time: a second one would write into the
  // same name. A file-size limit then ends a write with an error (EFBIG), not the program.
  files::WriteError error;
  auto file = files::OutputFile::create(path, {.one_writer = true}, error);
  if (!file) {
    why = "cannot write " + path + ": " + error.reason;
    return nullptr;
  }

  auto impl = std::make_unique<Impl>(path, settings);
  impl->file = std::move(file);
  std::string problem;
  impl->muxer = Muxer::create(*format, impl->file->reopen_path(), problem);
  if (impl->muxer != nullptr)
    impl->video = VideoEncoder::create(*impl->muxer, *format, settings, problem);
  const bool sound = settings.channels > 0 && format->audio_codec != nullptr;
  if (impl->video != nullptr && sound) {
    impl->audio = AudioEncoder::create(*impl->muxer, *format, settings, problem);
  }
  if (impl->video == nullptr || (sound && impl->audio == nullptr)) {
    why = "cannot record " + path + ": " + problem;
    impl->close_and_remove();
    return nullptr;
  }
  if (const int error = impl->muxer->start(); error < 0) {
    impl->fail("cannot start the file", error);
    why = impl->message;
    return nullptr;
  }
  return std::make_unique<Recorder>(std::move(impl));
}

bool Recorder::add_frame(const std::uint8_t* pixels, const std::uint8_t* dac) {
  Impl& r = *impl_;
  if (r.failed || r.finished) return false;
  const std::int64_t count = r.picker.next();
  if (count == 0) return true;  // a frame the file's rate passes over
  const bool same = r.has_last && std::memcmp(r.last.data(), pixels, kPixels) == 0 &&
                    std::memcmp(r.last.data() + kPixels, dac, kDacBytes) == 0;
  if (!same) {
    std::memcpy(r.last.data(), pixels, kPixels);
    std::memcpy(r.last.data() + kPixels, dac, kDacBytes);
    r.has_last = true;
  }
  if (const int error = r.video->add(pixels, dac, same, count); error < 0) {
    return r.fail("cannot encode the picture", error);
  }
  return true;
}

bool Recorder::add_audio(const std::int16_t* interleaved, std::size_t frames) {
  Impl& r = *impl_;
  if (r.failed || r.finished) return false;
  if (r.audio == nullptr) return true;
  if (const int error = r.audio->add(interleaved, frames); error < 0) {
    return r.fail("cannot encode the sound", error);
  }
  return true;
}

bool Recorder::finish() {
  Impl& r = *impl_;
  if (r.failed || r.finished) return !r.failed;
  if (r.picker.file_frames() == 0) {
    // Not even a picture: no file to show for it (nor one the containers write soundly).
    abort();
    r.message = "cannot record " + r.path + ": the recording ended before its first frame";
    return false;
  }
  if (const int error = r.video->flush(); error < 0) {
    return r.fail("cannot encode the picture", error);
  }
  if (r.audio != nullptr) {
    // The sound as long as the picture, to the sample.
    const std::int64_t length = r.picker.display_frames() * kDisplayFrameRate.den *
                                r.settings.sample_rate / kDisplayFrameRate.num;
    if (const int error = r.audio->finish(length); error < 0) {
      return r.fail("cannot encode the sound", error);
    }
  }
  if (const int error = r.muxer->finish(); error < 0) return r.fail("cannot close the file", error);
  r.audio.reset();
  r.video.reset();
  r.muxer.reset();
  files::WriteError error;
  if (!r.file->commit(error)) {
    r.failed = true;
    r.message = "cannot write " + r.path + ": " + error.reason;
    return false;
  }
  r.finished = true;
  return true;
}

void Recorder::abort() {
  Impl& r = *impl_;
  if (r.failed || r.finished) return;
  r.failed = true;
  r.message = "the recording of " + r.path + " was given up";
  r.close_and_remove();
}

const std::string& Recorder::error() const {
  return impl_->message;
}

std::int64_t Recorder::frames_given() const {
  return impl_->picker.display_frames();
}

std::int64_t Recorder::frames_written() const {
  return impl_->picker.file_frames();
}

double Recorder::seconds() const {
  return static_cast<double>(frames_written()) *
         static_cast<double>(impl_->settings.frame_rate.den) /
         static_cast<double>(impl_->settings.frame_rate.num);
}

}  // namespace recording
