// bramblix-record-demo: records a few seconds of drawn frames with a song (or a tone) through
// the recorder, so that a person can look at and listen to what each format gives.
#include <xmp.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "demo_frames.h"
#include "recording/recorder.h"

namespace {

// Set from a signal handler and polled once per frame. A stop therefore leaves the loop normally,
// and the recording still goes through finish().
std::atomic<bool> stop_requested{false};

extern "C" void request_stop(int) {
  stop_requested = true;
}

// The sound: the song when one is given and loads, else a two-note chime.
class Sound {
 public:
  Sound(const std::string& song, int rate, int channels) : rate_(rate), channels_(channels) {
    // A null context is what selects the chime in next(), so returning early here is a complete
    // setup.
    if (song.empty()) return;
    xmp_ = xmp_create_context();
    if (xmp_load_module(xmp_, song.c_str()) != 0) {
      std::fprintf(stderr, "bramblix-record-demo: cannot play %s; a tone instead\n", song.c_str());
      xmp_free_context(xmp_);
      // Clearing the pointer after freeing it keeps the destructor from releasing the context
      // again and sends next() to the chime.
      xmp_ = nullptr;
      return;
    }
    xmp_start_player(xmp_, rate, channels == 1 ? XMP_FORMAT_MONO : 0);
  }
  ~Sound() {
    // Teardown mirrors setup: the player ends before its module is released, and the context goes
    // last.
    if (xmp_ == nullptr) return;
    xmp_end_player(xmp_);
    xmp_release_module(xmp_);
    xmp_free_context(xmp_);
  }
  // The object owns its context, so a copy would free it a second time.
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Returns interleaved samples for `frames` sample frames. The reference points to a buffer that
  // the next call overwrites, so use it up before asking for more.
  const std::vector<std::int16_t>& next(std::size_t frames) {
    buffer_.assign(frames * static_cast<std::size_t>(channels_), 0);
    if (xmp_ != nullptr) {
      // The size is in bytes, two per sample. The final 0 disables loop checking, so a song
      // shorter than the recording repeats.
      xmp_play_buffer(xmp_, buffer_.data(), static_cast<int>(buffer_.size() * 2), 0);
    } else {
      for (std::size_t i = 0; i < frames; ++i, ++position_) {
        const double t = static_cast<double>(position_) / rate_;
        // Each second holds 440 Hz for its first half and 660 Hz for the second. Both complete
        // whole cycles in half a second, so notes change at a zero crossing.
        const double note = std::fmod(t, 1.0) < 0.5 ? 440.0 : 660.0;
        // The decay restarts with every note, falling from 6000 to about 812 over its half second.
        const double level = 6000 * std::exp(-4 * std::fmod(t, 0.5));
        for (int c = 0; c < channels_; ++c) {
          buffer_[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] =
              static_cast<std::int16_t>(level * std::sin(2 * std::numbers::pi * note * t));
        }
      }
    }
    return buffer_;
  }

 private:
  xmp_context xmp_ = nullptr;
  int rate_;
  int channels_;
  // Counts sample frames across calls, so the chime's phase runs on unbroken however the sound is
  // divided up.
  std::int64_t position_ = 0;
  std::vector<std::int16_t> buffer_;
};

}  // namespace

// Returns 2 for a rejected frame rate or size, 1 when opening or recording fails, and 0 on
// success, including a recording cut short by a signal.
int main(int argc, char** argv) {
  CLI::App app{"Records a few seconds of drawn frames and a song through the recorder."};
  std::string file;
  std::string song;
  std::string fps = "display";
  std::string size = "1600x1200";
  double seconds = 10;
  recording::RecordSettings settings;
  bool mono = false;
  app.add_option("FILE", file, "the recording: .mkv, .mp4 or .webm")->required();
  app.add_option("--seconds", seconds, "length of the recording")->check(CLI::Range(0.1, 3600.0));
  app.add_option("--song", song, "a module to play (e.g. ASTRELLC.MOD); a tone without it");
  app.add_option("--fps", fps, "frames a second in the file: display (70.086), 60, 30000/1001");
  app.add_option("--size", size, "picture size of .mp4 and .webm, WxH");
  app.add_option("--rate", settings.sample_rate, "mixing rate in Hz")
      ->check(CLI::Range(8000, 48000));
  app.add_flag("--mono", mono, "one channel of sound instead of two");
  // This macro returns from main on a parse error or a help request, so the code below sees only
  // parsed options.
  CLI11_PARSE(app, argc, argv);

  const auto rate = recording::parse_frame_rate(fps);
  if (!rate) {
    std::fprintf(stderr, "bramblix-record-demo: --fps %s is not a frame rate\n", fps.c_str());
    return 2;
  }
  // The default size takes the same path, so width and height are filled in before the recorder
  // opens.
  if (!recording::parse_frame_size(size, settings.width, settings.height)) {
    std::fprintf(stderr, "bramblix-record-demo: --size %s is not WxH, both even\n", size.c_str());
    return 2;
  }
  settings.frame_rate = *rate;
  settings.channels = mono ? 1 : 2;

  std::string why;
  auto recorder = recording::Recorder::open(file, settings, why);
  if (recorder == nullptr) {
    std::fprintf(stderr, "bramblix-record-demo: %s\n", why.c_str());
    return 1;
  }
  // Installed only once the recorder is open; until then the signals keep their previous effect.
  std::signal(SIGINT, request_stop);
  std::signal(SIGTERM, request_stop);

  Sound sound(song, settings.sample_rate, settings.channels);
  const auto display = recording::kDisplayFrameRate;
  // The fraction is dropped: 10 s at 70.086 Hz is 700 frames.
  const auto frames = static_cast<std::int64_t>(seconds * display.hz());
  const auto start = std::chrono::steady_clock::now();
  record_demo::DemoFrame frame;
  // Each frame gets the difference between two running totals, so rounding never accumulates. At
  // 44100 Hz a display frame lasts about 629.2 samples, which comes out as 629 for most frames and
  // 630 for some.
  std::int64_t samples_given = 0;
  bool ok = true;
  for (std::int64_t i = 0; i < frames && ok && !stop_requested; ++i) {
    record_demo::draw_frame(record_demo::scene_of(static_cast<int>(i)), static_cast<int>(i), frame);
    // The sound up to the end of this frame, to the sample.
    const std::int64_t until = (i + 1) * display.den * settings.sample_rate / display.num;
    const auto& samples = sound.next(static_cast<std::size_t>(until - samples_given));
    samples_given = until;
    // A failed picture skips its audio and ends the loop through `ok`. The sample count is per
    // channel, hence the division.
    ok = recorder->add_frame(frame.pixels.data(), frame.dac.data()) &&
         recorder->add_audio(samples.data(), samples.size() / settings.channels);
  }
  // After a failed add, finish() is not called and the recorder's error is reported as it stands.
  if (!ok || !recorder->finish()) {
    std::fprintf(stderr, "bramblix-record-demo: %s\n", recorder->error().c_str());
    return 1;
  }
  // Measured after finish(), so the time includes completing the recording as well as drawing and
  // adding frames.
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::error_code error;
  const auto bytes = std::filesystem::file_size(file, error);
  std::printf("%s: %.2f s, %lld frames, %.1f MB, recorded in %.2f s%s\n", file.c_str(),
              recorder->seconds(), static_cast<long long>(recorder->frames_written()),
              static_cast<double>(bytes) / 1e6, took, stop_requested ? " (cut short)" : "");
  return 0;
}
