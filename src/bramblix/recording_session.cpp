/*
 * Builds one recording from display frames and mixed music, with the picture as the clock. The
 * stream's thread queues chunks and notes the stream's start and the song's end under mutex_. On
 * the main thread on_frame counts retraces, has place_audio bring the music up to the same point,
 * then adds the picture. Stream positions become file positions by taking off stream_offset_,
 * which needs both the first frame's time and the stream's start. begin_ending sends later music
 * through a fade, and finish places what is still queued before closing the file.
 */
#include "recording_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "pc/display.h"
#include "show_progress.h"

namespace bramblix {

namespace {

// File frames of music that belong with `frames` display frames (as the recorder pads them).
std::int64_t audio_frames_for(std::int64_t frames, int rate) {
  // Multiplying before dividing keeps the precision. Callers pass the total frame count, so
  // rounding down does not add up: were the display rate 70/1, 3 frames at 11025 Hz would give
  // 472, not 3 times 157.
  return frames * recording::kDisplayFrameRate.den * rate / recording::kDisplayFrameRate.num;
}

}  // namespace

RecordingSession::RecordingSession(std::unique_ptr<recording::Recorder> recorder, Setup setup)
    : recorder_(std::move(recorder)),
      setup_(std::move(setup)),
      channels_(setup_.settings.channels) {
  // Zero in length_frames_ means no limit, so a length too short to round to one frame is raised
  // to 1 instead of recording without end.
  if (setup_.seconds > 0) {
    length_frames_ = std::max<std::int64_t>(
        1, std::llround(setup_.seconds * static_cast<double>(recording::kDisplayFrameRate.num) /
                        static_cast<double>(recording::kDisplayFrameRate.den)));
  }
}

std::unique_ptr<RecordingSession> RecordingSession::open(const RecordOptions& options, int rate,
                                                         int channels, std::string& why) {
  const auto settings = record_settings(options, rate, channels, why);
  if (!settings) return nullptr;
  auto recorder = recording::Recorder::open(options.file, *settings, why);
  if (!recorder) return nullptr;
  return std::make_unique<RecordingSession>(std::move(recorder),
                                            Setup{options.file, *settings, options.seconds});
}

void RecordingSession::show_progress(ProgressPrinter::Style style, const TDVTInfo* record,
                                     const std::string& song_title, int start_order, pid_t root,
                                     bool end_known) {
  // began_ dates from construction, so a new printer does not restart the elapsed time.
  printer_ = ProgressPrinter(style, "recording", began_);
  end_known_ = end_known;
  record_ = record;
  song_title_ = song_title;
  start_order_ = start_order;
  root_ = root;
}

void RecordingSession::stream_begins(std::int64_t machine_ns) {
  std::lock_guard lock(mutex_);
  stream_start_ns_ = machine_ns;
  stream_begun_ = true;
}

void RecordingSession::mixed(std::int64_t first_frame, const std::vector<std::int16_t>& samples) {
  if (channels_ == 0) return;
  std::lock_guard lock(mutex_);
  chunks_.push_back({first_frame, samples});
}

void RecordingSession::know_stream_offset() {
  // on_frame must have set first_frame_ns_ before this runs, as the result is then kept for the
  // whole recording. With an offset of 1000, a chunk at stream frame 1500 lies at file frame 500.
  if (offset_known_) return;
  // The stream frame heard at the first frame, counted as the stream counts its clock.
  stream_offset_ =
      player::stream_frame_at(first_frame_ns_ - stream_start_ns_, setup_.settings.sample_rate);
  offset_known_ = true;
}

void RecordingSession::song_ended(std::int64_t frame) {
  std::lock_guard lock(mutex_);
  song_end_stream_ = frame;
}

bool RecordingSession::place_audio(std::int64_t limit) {
  std::deque<Chunk> chunks;
  {
    std::lock_guard lock(mutex_);
    if (!stream_begun_) return true;
    know_stream_offset();
    if (channels_ == 0) return true;
    // Taking the whole queue out lets the recorder write without making the stream's thread wait
    // for the lock.
    chunks.swap(chunks_);
  }
  // Nothing of the song once it has begun again, unless the show's ending is being recorded.
  if (song_end_ >= 0 && ending_until_ < 0) limit = std::min(limit, song_end_);
  std::vector<std::int16_t> silence;
  auto it = chunks.begin();
  // With 600 frames written, a limit of 1260 and a 1000-frame chunk starting at 700, 100 frames of
  // silence are given, then the chunk's first 560. The chunk stays queued, and the next call
  // resumes it at its frame 560.
  for (; it != chunks.end() && audio_written_ < limit; ++it) {
    const std::int64_t start = it->first - stream_offset_;  // in file frames
    const auto frames = static_cast<std::int64_t>(it->samples.size()) / channels_;
    if (start > audio_written_) {
      const std::int64_t gap = std::min(start, limit) - audio_written_;
      silence.assign(static_cast<std::size_t>(gap * channels_), 0);
      if (!give_audio(silence.data(), gap)) return false;
      if (audio_written_ >= limit) break;
    }
    // Music before the first frame, or already given, is passed over.
    const std::int64_t from = audio_written_ - start;
    const std::int64_t to = std::min(frames, limit - start);
    if (from < to && !give_audio(it->samples.data() + from * channels_, to - from)) return false;
    if (to < frames) break;  // the rest belongs after the next frame
  }
  const auto keep = it;
  // What is left goes in front of anything queued meanwhile, so the chunks stay in stream order.
  if (keep != chunks.end()) {
    std::lock_guard lock(mutex_);
    chunks_.insert(chunks_.begin(), std::make_move_iterator(keep),
                   std::make_move_iterator(chunks.end()));
  }
  return true;
}

bool RecordingSession::give_audio(const std::int16_t* samples, std::int64_t frames) {
  // Splits the run where the fade starts: with fade_from_ at 1000, 900 written and 300 frames
  // given, 100 pass unchanged and 200 go through the fade, on a copy because the samples are
  // const.
  const std::int64_t plain =
      fade_ ? std::clamp<std::int64_t>(fade_from_ - audio_written_, 0, frames) : frames;
  if (plain > 0 && !recorder_->add_audio(samples, static_cast<std::size_t>(plain))) return false;
  if (plain < frames) {
    faded_.assign(samples + plain * channels_, samples + frames * channels_);
    fade_->apply(faded_);
    if (!recorder_->add_audio(faded_.data(), static_cast<std::size_t>(frames - plain))) {
      return false;
    }
  }
  audio_written_ += frames;
  return true;
}

// Only the first call counts. Once ending_until_ is set, the stop at the song's end no longer
// applies. on_frame does not return false when the ending is over, so the caller has to ask
// ending_over().
void RecordingSession::begin_ending(double seconds) {
  if (ending_until_ >= 0) return;
  fade_from_ = audio_frames_for(frames_, setup_.settings.sample_rate);
  fade_.emplace(setup_.settings.sample_rate, std::max(channels_, 1), seconds);
  ending_until_ =
      frames_ + std::llround(seconds * static_cast<double>(recording::kDisplayFrameRate.num) /
                             static_cast<double>(recording::kDisplayFrameRate.den));
}

bool RecordingSession::on_frame(std::int64_t frame_ns, const media::ScreenImage& image) {
  if (length_reached()) return false;
  const std::int64_t index = pc::beam_at(frame_ns).frame;
  if (index <= last_frame_index_) return true;
  // Starting one index back makes the loop below record the first frame once: a first index of 500
  // sets 499, and a next call at 503 records three frames.
  if (last_frame_index_ < 0) {
    first_frame_ns_ = index * pc::kFrameNs;
    last_frame_index_ = index - 1;
  }
  // A text mode shows no picture of ours: black, as the window shows it.
  static constexpr media::ScreenImage kBlack{};
  const media::ScreenImage& shown = image.graphics ? image : kBlack;
  // Every retrace gets a frame; on the real clock a busy host may have let some pass unseen,
  // and those show what it sees now.
  for (std::int64_t i = last_frame_index_; i < index && !length_reached(); ++i) {
    // The song has come to its end while the show goes on: the recording ends there.
    if (song_end_ < 0 && setup_.seconds <= 0) {
      // The lock must end with this block, as place_audio takes the same non-recursive mutex
      // further down.
      std::lock_guard lock(mutex_);
      if (song_end_stream_ >= 0 && stream_begun_) {
        know_stream_offset();
        song_end_ = song_end_stream_ - stream_offset_;
      }
    }
    if (song_end_ >= 0 && ending_until_ < 0 &&
        audio_frames_for(frames_, setup_.settings.sample_rate) >= song_end_) {
      song_end_reached_ = true;
      return false;
    }
    ++frames_;
    if (!place_audio(audio_frames_for(frames_, setup_.settings.sample_rate)) ||
        !recorder_->add_frame(shown.pixels.data(), shown.dac.data())) {
      return false;
    }
  }
  last_frame_index_ = index;
  report_progress(false);
  return !length_reached();
}

void RecordingSession::report_progress(bool force) {
  const auto now = std::chrono::steady_clock::now();
  if (!force && now < printer_.next_due()) return;
  Progress p = progress_of(record_, root_, start_order_);
  p.song = song_title_;
  p.end_known = end_known_;
  p.frames = frames_;
  p.length_frames = length_frames_;
  p.elapsed_s = std::chrono::duration<double>(now - began_).count();
  printer_.print(format_progress(p), now, force);
}

bool RecordingSession::finish(bool cut_short, bool quiet) {
  printer_.clear();
  // Before any frame there is no first-frame time to place music by, so the queue is left alone.
  // Otherwise this picks up music queued since the last frame.
  const bool placed =
      frames_ == 0 || place_audio(audio_frames_for(frames_, setup_.settings.sample_rate));
  if (!placed || !recorder_->finish()) {
    std::fprintf(stderr, "bramblix: %s\n", recorder_->error().c_str());
    return false;
  }
  std::error_code error;
  // The error_code form does not throw; a size that cannot be read is shown as 0 bytes.
  const std::uintmax_t bytes = std::filesystem::file_size(setup_.path, error);
  const std::string facts =
      recording_facts(recorder_->seconds(), recorder_->frames_written(), error ? 0 : bytes);
  if (song_end_reached_) {
    std::fprintf(stderr,
                 "bramblix: the song came to its end and began again before the show ended; the "
                 "recording stops there (--record-seconds N records longer)\n");
  }
  if (cut_short) {
    std::fprintf(stderr, "bramblix: the recording was cut short; %s holds what was recorded: %s\n",
                 setup_.path.c_str(), facts.c_str());
  } else if (!quiet) {
    std::fprintf(stderr, "bramblix: recorded %s: %s\n", setup_.path.c_str(), facts.c_str());
  }
  return true;
}

}  // namespace bramblix
