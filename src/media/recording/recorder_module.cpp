// bramblix-recorder.so: the recorder with FFmpeg behind it, for the player to load when it
// records. Only its entry is seen from outside.
#include "recorder_backend.h"

namespace recording {
namespace {

// Adapts a Recorder to the virtual RecorderBackend interface: each override hands its arguments
// and result through unchanged, so failures and counts are the wrapped object's own.
class ModuleRecorder final : public RecorderBackend {
 public:
  explicit ModuleRecorder(std::unique_ptr<Recorder> recorder) : recorder_(std::move(recorder)) {}
  bool add_frame(const std::uint8_t* pixels, const std::uint8_t* dac) override {
    return recorder_->add_frame(pixels, dac);
  }
  bool add_audio(const std::int16_t* interleaved, std::size_t frames) override {
    return recorder_->add_audio(interleaved, frames);
  }
  bool finish() override { return recorder_->finish(); }
  void abort() override { recorder_->abort(); }
  const std::string& error() const override { return recorder_->error(); }
  std::int64_t frames_given() const override { return recorder_->frames_given(); }
  std::int64_t frames_written() const override { return recorder_->frames_written(); }
  double seconds() const override { return recorder_->seconds(); }

 private:
  std::unique_ptr<Recorder> recorder_;
};

}  // namespace
}  // namespace recording

// C linkage leaves the symbol unmangled, so that it can be looked up by this plain name. The
// parameters are still C++ types, so both sides must agree on the layout of std::string and
// RecordSettings.
extern "C" __attribute__((visibility("default"))) recording::RecorderBackend*
bramblix_open_recorder(const std::string& path, const recording::RecordSettings& settings,
                       std::string& why) {
  auto recorder = recording::Recorder::open(path, settings, why);
  if (recorder == nullptr) return nullptr;
  // The caller owns the returned object, which in turn owns the Recorder.
  return new recording::ModuleRecorder(std::move(recorder));
}
