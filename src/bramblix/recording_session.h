// The show recorded: every retrace's screen and the song as the player mixes it, into one file.
// Frames come on the host's main thread at each frame start; the music on the stream's thread.
// Each tick's samples lie at the tick's own machine time, counted from the first frame's, so the
// picture and the music are in step by construction.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dvt_record/dvt_info.h"
#include "media/screen_image.h"
#include "player/fade_out.h"
#include "player/stream_driver.h"
#include "progress.h"
#include "record_options.h"
#include "recording/recorder.h"

namespace bramblix {

class RecordingSession final : public player::MixedAudioTap {
 public:
  struct Setup {
    std::string path;
    recording::RecordSettings settings;
    double seconds = 0;  // the length to record; 0: until the show ends
  };
  RecordingSession(std::unique_ptr<recording::Recorder> recorder, Setup setup);
  // Starts the file of `options` for music of `rate` Hz in `channels`; null, with the one line
  // that says why in `why`, when it cannot be (nothing is left on disk then).
  static std::unique_ptr<RecordingSession> open(const RecordOptions& options, int rate,
                                                int channels, std::string& why);

  // What the progress line reports on: the record of the song that starts at `start_order`,
  // and the show's first program `root`.
  void show_progress(ProgressPrinter::Style style, const TDVTInfo* record,
                     const std::string& song_title, int start_order, pid_t root,
                     bool end_known = true);

  void stream_begins(std::int64_t machine_ns) override;
  void mixed(std::int64_t first_frame, const std::vector<std::int16_t>& samples) override;
  // Without a length asked for, the recording stops where the song ends or begins again while
  // the show goes on: a show whose song never brings it to its end would never end.
  void song_ended(std::int64_t frame) override;

  // The display frame that starts at machine time `frame_ns`, as the display shows it. False once
  // the recording is over: its length is reached, or the file cannot be written (then error()
  // says why).
  bool on_frame(std::int64_t frame_ns, const media::ScreenImage& image);

  // Closes the file (the music up to the picture's end). True when it was written; says so in
  // one line unless quiet, and that it was cut short when `cut_short`.
  bool finish(bool cut_short, bool quiet);

  // The show's program has ended by itself: as the live show ends, the last screen is held while
  // the music fades out over `seconds` (unless the length asked for comes first).
  void begin_ending(double seconds);
  // Whether the ending has been recorded to its end.
  bool ending_over() const { return ending_until_ >= 0 && frames_ >= ending_until_; }

  bool length_reached() const { return length_frames_ > 0 && frames_ >= length_frames_; }
  // The recording stopped where the song came to its end (song_ended).
  bool song_end_reached() const { return song_end_reached_; }
  const std::string& error() const { return recorder_->error(); }

 private:
  struct Chunk {
    std::int64_t first;  // stream frame of its first sample
    std::vector<std::int16_t> samples;
  };
  // Works out the stream frame heard at the first frame, once the stream has begun (with
  // mutex_ held).
  void know_stream_offset();
  // Hands the recorder the music up to file frame `limit`, silence where the song stood still.
  bool place_audio(std::int64_t limit);
  // Hands the recorder the next `frames` frames of music, through the ending's fade once it has
  // begun.
  bool give_audio(const std::int16_t* samples, std::int64_t frames);
  void report_progress(bool force);

  std::unique_ptr<recording::Recorder> recorder_;
  Setup setup_;
  int channels_;
  std::int64_t length_frames_ = 0;

  std::mutex mutex_;  // guards the chunks and the stream's start against the stream's thread
  std::deque<Chunk> chunks_;
  std::int64_t stream_start_ns_ = 0;
  bool stream_begun_ = false;
  std::int64_t song_end_stream_ = -1;  // the stream frame where the song ended, once it has

  // The main thread's own.
  std::int64_t frames_ = 0;
  std::int64_t last_frame_index_ = -1;
  std::int64_t first_frame_ns_ = 0;
  std::int64_t stream_offset_ = 0;  // stream frame heard at the first frame
  bool offset_known_ = false;
  std::int64_t audio_written_ = 0;       // file frames of music given to the recorder
  std::optional<player::FadeOut> fade_;  // the ending's, from file frame fade_from_ on
  std::int64_t fade_from_ = 0;
  std::vector<std::int16_t> faded_;
  std::int64_t ending_until_ = -1;  // the frames recorded once the ending is over
  std::int64_t song_end_ = -1;      // the file frame where the song ended, once known
  bool song_end_reached_ = false;
  std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
  ProgressPrinter printer_{ProgressPrinter::Style::kNone, "recording", began_};
  const TDVTInfo* record_ = nullptr;
  int start_order_ = 0;
  std::string song_title_;
  bool end_known_ = true;  // the song reaches the end order (Progress::end_known)
  pid_t root_ = 0;
};

}  // namespace bramblix
