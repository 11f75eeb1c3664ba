// The player's Recorder: the same interface, the work done by bramblix-recorder.so beside the
// program, loaded at the first recording (recorder_backend.h says why).
#include <dlfcn.h>

#include <filesystem>
#include <memory>

#include "recorder_backend.h"

namespace recording {

namespace {

// The module's entry, loaded once; null with the reason in `why` when it cannot be had.
OpenRecorderBackend load_module(std::string& why) {
  static std::string reason;
  static const OpenRecorderBackend open = []() -> OpenRecorderBackend {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path module = self.parent_path() / kRecorderModule;
    // Kept for the rest of the process: a recording's encoders may still run at its end.
    void* handle = error ? nullptr : dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* text = dlerror();
      reason = "the recorder " + module.string() + " cannot be loaded" +
               (text != nullptr ? std::string(" (") + text + ")" : std::string());
      return nullptr;
    }
    auto entry = reinterpret_cast<OpenRecorderBackend>(dlsym(handle, kOpenRecorderBackend));
    if (entry == nullptr) reason = "the recorder " + module.string() + " has no entry";
    return entry;
  }();
  why = reason;
  return open;
}

}  // namespace

class Recorder::Impl {
 public:
  std::unique_ptr<RecorderBackend> backend;
};

Recorder::Recorder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Recorder::~Recorder() = default;  // the module's recorder gives itself up when not finished

std::unique_ptr<Recorder> Recorder::open(const std::string& path, const RecordSettings& settings,
                                         std::string& why) {
  std::string reason;
  const OpenRecorderBackend open = load_module(reason);
  if (open == nullptr) {
    why = "cannot record " + path + ": " + reason;
    return nullptr;
  }
  std::unique_ptr<RecorderBackend> backend(open(path, settings, why));
  if (backend == nullptr) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->backend = std::move(backend);
  return std::make_unique<Recorder>(std::move(impl));
}

bool Recorder::add_frame(const std::uint8_t* pixels, const std::uint8_t* dac) {
  return impl_->backend->add_frame(pixels, dac);
}
bool Recorder::add_audio(const std::int16_t* interleaved, std::size_t frames) {
  return impl_->backend->add_audio(interleaved, frames);
}
bool Recorder::finish() {
  return impl_->backend->finish();
}
void Recorder::abort() {
  impl_->backend->abort();
}
const std::string& Recorder::error() const {
  return impl_->backend->error();
}
std::int64_t Recorder::frames_given() const {
  return impl_->backend->frames_given();
}
std::int64_t Recorder::frames_written() const {
  return impl_->backend->frames_written();
}
double Recorder::seconds() const {
  return impl_->backend->seconds();
}

}  // namespace recording
