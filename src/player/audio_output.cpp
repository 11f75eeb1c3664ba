#include "player/audio_output.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace player {

namespace {
// Sound libraries below SDL print their own complaints when there is no card; the player says
// so itself in one line. Standard error is set aside while the device is opened.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
bool set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool present(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Whether there is anything to play through: a card, a sound server, an ALSA set-up of the
// user's own, or a driver named for SDL. Where there is none, SDL's ALSA back end only finds so
// after its device watcher's next tenth of a second, which the start would wait for.
bool sound_output_possible() {
  if (set("SDL_AUDIODRIVER") || set("AUDIODEV") || set("PULSE_SERVER") || set("PIPEWIRE_REMOTE") ||
      set("ALSA_CONFIG_PATH")) {
    return true;
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
    if (present(std::filesystem::path(runtime) / "pulse" / "native") ||
        present(std::filesystem::path(runtime) / "pipewire-0")) {
      return true;
    }
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home) {
    if (present(std::filesystem::path(home) / ".asoundrc")) return true;
  }
  if (present("/run/pulse/native") || present("/etc/asound.conf") || present("/dev/dsp"))
    return true;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
    if (entry.path().filename().string().starts_with("pcm")) return true;
  }
  return false;
}

}  // namespace

static_assert(sizeof(SDL_AudioDeviceID) == sizeof(std::uint32_t));

std::string AudioOutput::driver_name() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name != nullptr ? name : "no driver";
}

std::unique_ptr<AudioOutput> AudioOutput::open(int rate, int channels, std::string& why) {
  if (!sound_output_possible()) {
    why = "no sound card and no sound server here";
    return nullptr;
  }
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  // A buffer of about 5 ms keeps the uncertainty of what is heard well inside a display frame.
  Uint16 frames = 64;
  while (frames < rate / 200) frames = static_cast<Uint16>(frames * 2);
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = frames;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<AudioOutput> out(new AudioOutput);
  out->device_ = device;
  out->rate_ = rate;
  out->channels_ = channels;
  out->device_frames_ = have.samples != 0 ? have.samples : frames;
  SDL_PauseAudioDevice(device, 0);
  return out;
}

AudioOutput::~AudioOutput() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::queue(const std::vector<std::int16_t>& samples) {
  if (samples.empty()) return;
  SDL_QueueAudio(device_, samples.data(),
                 static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
  queued_end_ += static_cast<std::int64_t>(samples.size()) / channels_;
}

std::int64_t AudioOutput::taken() {
  const auto bytes_per_frame = static_cast<std::int64_t>(channels_ * sizeof(std::int16_t));
  return queued_end_ - static_cast<std::int64_t>(SDL_GetQueuedAudioSize(device_)) / bytes_per_frame;
}

std::int64_t AudioOutput::heard(Clock::time_point now) {
  const std::int64_t took = taken();
  if (took != last_taken_) {
    // The device takes a buffer every buffer's length of time: a take seen some time after the
    // last one came that many buffers after it, unless that moment is still to come (the
    // device took sooner: it is seen now) or long past (the device stood: it is seen now). So
    // what is heard does not depend on how soon after each take the stream looks.
    const auto buffer = std::chrono::microseconds(std::int64_t{device_frames_} * 1000000 / rate_);
    const auto predicted = last_take_time_ + buffer * ((took - last_taken_) / device_frames_);
    const bool steady = last_taken_ >= 0 && predicted <= now && now - predicted < buffer;
    last_take_time_ = steady ? predicted : now;
    last_taken_ = took;
  }
  const auto since = std::chrono::duration_cast<std::chrono::microseconds>(now - last_take_time_);
  const std::int64_t moved =
      std::min<std::int64_t>(since.count() * rate_ / 1000000, device_frames_);
  // The device holds two buffers: when it takes one, the one before starts sounding.
  return took - 2 * static_cast<std::int64_t>(device_frames_) + moved;
}

AudioOutput::Clock::time_point AudioOutput::heard_at(std::int64_t frame, Clock::time_point now) {
  const std::int64_t heard_now = heard(now);
  if (frame <= heard_now) return now;
  // From the last take the estimate moves with the clock, and each take carries it on.
  const std::int64_t from_take =
      frame - (last_taken_ - 2 * static_cast<std::int64_t>(device_frames_));
  return last_take_time_ + std::chrono::microseconds(from_take * 1000000 / rate_);
}

void AudioOutput::hold() {
  SDL_PauseAudioDevice(device_, 1);
  SDL_LockAudioDevice(device_);
}

void AudioOutput::release() {
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
}

std::int64_t AudioOutput::flush() {
  SDL_LockAudioDevice(device_);
  const std::int64_t still_queued = queued_end_ - taken();
  SDL_ClearQueuedAudio(device_);
  SDL_UnlockAudioDevice(device_);
  queued_end_ -= still_queued;
  return queued_end_;
}

}  // namespace player
