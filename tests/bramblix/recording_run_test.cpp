// bramblix --record: a tiny show (a test song and a probe that copies a plain colour at every
// retrace) recorded and read back through FFmpeg.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <xmp.h>

#include "decoded_file.h"
#include "fresh_directory.h"
#include "png/png_image.h"
#include "test_mod.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using recording_test::decode_file;
using recording_test::DecodedFile;
using Rgb = std::vector<std::uint8_t>;

constexpr double kDisplayHz = 25'175'000.0 / (800 * 449);

const std::string kVto =
    "/d:GUS\r\n/f:22050\r\n/port: $220\r\n/irq:5\r\n/dma:1\r\n/v:64\r\n\r\n"
    "  SONG.MOD  /sh:PROBE.EXE\r\n";

class RecordingRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(RECORD_PROBE, dir_ / "probe.exe");
    // Order 0 silent, order 1 sounding from its first row: where the probe turns white.
    player_test::TestMod mod(2, {0, 1});
    for (int row = 0; row < player_test::TestMod::kRows; ++row) mod.cell(0, row, 0) = {};
    mod.set_speed(1);
    dir_.write("song.mod", mod.bytes());
    dir_.write("BRAMBLIX.VTO", kVto);
  }

  std::string command(const std::string& args) const {
    return "cd '" + dir_.path().string() + "' && exec env -u DISPLAY -u WAYLAND_DISPLAY -u " +
           "BRAMBLIX_MACHINE_FD '" + BRAMBLIX_PLAYER + "' " + args + " 2>stderr.txt </dev/null";
  }
  void read_stderr() { stderr_ = dir_.read("stderr.txt"); }
  int run(const std::string& args) {
    const int raw = std::system(command(args).c_str());
    read_stderr();
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  // The capture's images in their order, as RGB.
  std::vector<Rgb> captures(const std::string& name) const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir_ / name)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Rgb> images;
    for (const fs::path& file : files) {
      std::array<std::uint8_t, 64000> pixels{};
      std::array<std::uint8_t, 768> palette{};
      EXPECT_TRUE(png::read_indexed_png(file.string(), pixels, palette)) << file;
      Rgb rgb(64000 * 3);
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        std::copy_n(palette.begin() + pixels[i] * 3, 3, rgb.begin() + static_cast<long>(i) * 3);
      }
      images.push_back(std::move(rgb));
    }
    return images;
  }

  test_support::FreshDirectory dir_;
  std::string stderr_;
};

bool all_black(const Rgb& frame) {
  return std::all_of(frame.begin(), frame.end(), [](std::uint8_t v) { return v == 0; });
}

bool all_white(const Rgb& frame) {
  return !frame.empty() && frame[0] > 200 && frame[1] > 200 && frame[2] > 200;
}

TEST_F(RecordingRun, EveryRetraceIsAFrameAsTheCaptureSawItWithTheMusicInStep) {
  ASSERT_EQ(run("--record show.mkv --capture cap"), 0) << stderr_;
  EXPECT_FALSE(fs::exists(dir_ / "show.mkv.part"));
  const DecodedFile file = decode_file((dir_ / "show.mkv").string());
  ASSERT_TRUE(file.ok);
  ASSERT_FALSE(file.frames.empty());
  EXPECT_NEAR(file.video_seconds, static_cast<double>(file.frames.size()) / kDisplayHz, 1e-3);
  EXPECT_NEAR(file.audio_seconds, file.video_seconds, 1.0 / kDisplayHz);
  EXPECT_EQ(file.audio_rate, 22050);
  EXPECT_EQ(file.audio_channels, 2);

  // Black until the probe's first copy; then each of its copies for exactly one retrace, in the
  // capture's order; then white until the end.
  std::size_t first = 0;
  while (first < file.frames.size() && all_black(file.frames[first])) ++first;
  const std::vector<Rgb> copies = captures("cap");
  ASSERT_GT(copies.size(), 10u);
  std::size_t white_copies = 0;
  while (white_copies < copies.size() && all_white(copies[copies.size() - 1 - white_copies])) {
    ++white_copies;
  }
  const std::size_t coloured = copies.size() - white_copies;
  ASSERT_GE(file.frames.size(), first + coloured + 1);
  for (std::size_t i = 0; i < coloured; ++i) {
    ASSERT_EQ(file.frames[first + i], copies[i]) << "frame " << first + i;
  }
  const std::size_t white = first + coloured;
  for (std::size_t i = white; i < file.frames.size(); ++i) {
    ASSERT_TRUE(all_white(file.frames[i])) << "frame " << i;
  }

  // The probe turns white when order 1, the first sound, is heard: drawn in the frame after
  // the one in which that sample is heard, at the latest, and shown at the next retrace.
  const auto loud = std::find_if(file.samples.begin(), file.samples.end(),
                                 [](std::int16_t v) { return std::abs(v) > 500; });
  ASSERT_NE(loud, file.samples.end());
  const double sound_s =
      static_cast<double>((loud - file.samples.begin()) / file.audio_channels) / file.audio_rate;
  const double white_s = static_cast<double>(white) / kDisplayHz;
  EXPECT_GE(white_s, sound_s);
  EXPECT_LE(white_s - sound_s, 2.0 / kDisplayHz + 1e-3);
}

// A GIF of the same run as its capture: at 50 frames a second, each frame the display's frame
// of its moment in exactly the capture's colours (the probe copies a new colour every retrace).
TEST_F(RecordingRun, AGifShowsTheCapturesOwnColoursAtEachMoment) {
  ASSERT_EQ(run("--record show.gif --capture cap"), 0) << stderr_;
  const DecodedFile file = decode_file((dir_ / "show.gif").string());
  ASSERT_TRUE(file.ok);
  EXPECT_EQ(file.video_codec, "gif");
  ASSERT_EQ(file.frames.size(), file.frame_seconds.size());
  const std::vector<Rgb> copies = captures("cap");
  ASSERT_GT(copies.size(), 10u);
  // The first frame in the probe's colours fixes which display frame the first copy was.
  std::size_t j = 0;
  while (j < file.frames.size() && all_black(file.frames[j])) ++j;
  ASSERT_LT(j, file.frames.size());
  const auto first = std::find(copies.begin(), copies.end(), file.frames[j]);
  ASSERT_NE(first, copies.end()) << "frame " << j << " is no capture";
  const auto display_frame = [](double t) { return static_cast<long>(std::floor(t * kDisplayHz)); };
  const long first_copy = display_frame(file.frame_seconds[j]) - (first - copies.begin());
  std::size_t compared = 0;
  for (; j < file.frames.size(); ++j) {
    const double t = file.frame_seconds[j];
    EXPECT_NEAR(t * 50, std::round(t * 50), 1e-6) << "frame " << j;  // 2 centiseconds a frame
    const long copy = display_frame(t) - first_copy;
    if (copy >= static_cast<long>(copies.size())) {
      ASSERT_TRUE(all_white(file.frames[j])) << "frame " << j;
      continue;
    }
    ASSERT_EQ(file.frames[j], copies[static_cast<std::size_t>(copy)])
        << "frame " << j << " at " << t;
    ++compared;
  }
  EXPECT_GT(compared, 30u);  // about 50 of every 70 coloured copies are shown
}

// The song rendered by the module library alone, from its start, as the player mixes it: the
// rate and the stereo separation of the recording. Independent of how the show times its music.
std::vector<std::int16_t> render_song(const std::vector<std::uint8_t>& song, double seconds) {
  std::vector<std::int16_t> out;
  xmp_context xmp = xmp_create_context();
  if (xmp_load_module_from_memory(xmp, song.data(), static_cast<long>(song.size())) == 0) {
    xmp_start_player(xmp, 22050, 0);
    xmp_set_player(xmp, XMP_PLAYER_MIX, 60);
    while (out.size() < static_cast<std::size_t>(seconds * 22050 * 2) && xmp_play_frame(xmp) == 0) {
      xmp_frame_info info{};
      xmp_get_frame_info(xmp, &info);
      const auto* first = static_cast<const std::int16_t*>(info.buffer);
      out.insert(out.end(), first, first + info.buffer_size / 2);
    }
    xmp_end_player(xmp);
    xmp_release_module(xmp);
  }
  xmp_free_context(xmp);
  return out;
}

// The lag (in frames, within `range`) at which the stereo sound `a` best matches `b`:
// a[n] ~ b[n - lag], over `count` frames; and how well, as a correlation.
std::pair<int, double> best_lag(const std::vector<std::int16_t>& a,
                                const std::vector<std::int16_t>& b, int range, int count) {
  std::pair<int, double> best{0, -2.0};
  const auto mono = [](const std::vector<std::int16_t>& s, long i) {
    return i < 0 || 2 * i + 1 >= static_cast<long>(s.size()) ? 0.0
                                                             : double(s[2 * i]) + s[2 * i + 1];
  };
  for (int lag = -range; lag <= range; ++lag) {
    double ab = 0, aa = 0, bb = 0;
    for (long n = range; n < range + count; ++n) {
      const double x = mono(a, n), y = mono(b, n - lag);
      ab += x * y;
      aa += x * x;
      bb += y * y;
    }
    const double c = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
    if (c > best.second) best = {lag, c};
  }
  return best;
}

// The song's first sample is the recording's first, at its first frame's time: the sound lines
// up with the song rendered on its own.
TEST_F(RecordingRun, TheSongsFirstSampleIsTheRecordingsFirst) {
  // A new note every other tick, each at another pitch: no two stretches of the song alike.
  player_test::TestMod mod(1, {0, 0});
  for (int row = 0; row < player_test::TestMod::kRows; ++row) {
    mod.cell(0, row, 0) = {1, static_cast<std::uint16_t>(200 + (row * 37) % 600), 0, 0};
  }
  mod.set_speed(2);
  dir_.write("song.mod", mod.bytes());
  setenv("PROBE_FOREVER", "1", 1);
  ASSERT_EQ(run("--record show.mkv --record-seconds 2"), 0) << stderr_;
  unsetenv("PROBE_FOREVER");
  const DecodedFile file = decode_file((dir_ / "show.mkv").string());
  ASSERT_TRUE(file.ok);
  const auto [lag, match] = best_lag(file.samples, render_song(mod.bytes(), 2.0), 600, 20000);
  EXPECT_LE(std::abs(lag), 2) << "the recording's sound is " << lag << " samples off the song's";
  EXPECT_GT(match, 0.99);
}

// The root mean square of the stereo sound `s` over frames [from, to).
double level(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = 2 * from; i < 2 * to && i < s.size(); ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(2 * (to - from)));
}

// A recording ends as the live show does: the last screen held while the music fades out over
// two seconds, to silence.
TEST_F(RecordingRun, ItEndsWithTheMusicFadingOverTwoSeconds) {
  player_test::TestMod mod(2, {0, 1, 1, 1});  // sounding from order 1 until well after the end
  for (int row = 0; row < player_test::TestMod::kRows; ++row) mod.cell(0, row, 0) = {};
  mod.set_speed(1);
  dir_.write("song.mod", mod.bytes());
  ASSERT_EQ(run("--record show.mkv"), 0) << stderr_;
  const DecodedFile file = decode_file((dir_ / "show.mkv").string());
  ASSERT_TRUE(file.ok);
  const std::size_t end = file.samples.size() / 2;
  const std::size_t quarter = 22050 / 4;
  ASSERT_GT(end, 10 * quarter);
  // Eight quarters of a second to the end, each quieter than the one before, the last silent.
  const double before = level(file.samples, end - 9 * quarter, end - 8 * quarter);
  double last = before;
  for (std::size_t q = 8; q >= 1; --q) {
    const double now = level(file.samples, end - q * quarter, end - (q - 1) * quarter);
    EXPECT_LT(now, last) << "quarter " << 9 - q << " of the last two seconds";
    last = now;
  }
  EXPECT_GT(before, 1000);
  EXPECT_LT(last, before / 50);
  EXPECT_EQ(file.samples.back(), 0);
  // The last screen, held: every frame of the last two seconds is the one before them.
  const std::size_t held = static_cast<std::size_t>(2 * kDisplayHz);
  ASSERT_GT(file.frames.size(), held);
  for (std::size_t i = file.frames.size() - held; i < file.frames.size(); ++i) {
    ASSERT_TRUE(all_white(file.frames[i])) << "frame " << i;
  }
}

// A show that would never end (its program waits for ever) is recorded to where its song comes
// to its end and begins again, with a line saying so; a length asked for records on.
TEST_F(RecordingRun, WithoutALengthItStopsWhereTheSongBeginsAgain) {
  setenv("PROBE_FOREVER", "1", 1);
  ASSERT_EQ(run("--record show.mkv"), 0) << stderr_;
  EXPECT_NE(stderr_.find("bramblix: the song came to its end and began again before the show "
                         "ended; the recording stops there (--record-seconds N records longer)\n"),
            std::string::npos)
      << stderr_;
  const DecodedFile file = decode_file((dir_ / "show.mkv").string());
  ASSERT_TRUE(file.ok);
  // The song: 2 orders of 64 one-tick rows, 441 samples a tick at 125 beats a minute.
  const double song_s = 2 * 64 * 441 / 22050.0;
  EXPECT_NEAR(file.video_seconds, song_s, 1.0 / kDisplayHz);
  EXPECT_NEAR(file.audio_seconds, file.video_seconds, 1.0 / kDisplayHz);
  ASSERT_EQ(run("--record longer.mkv --record-seconds 4"), 0) << stderr_;
  unsetenv("PROBE_FOREVER");
  EXPECT_EQ(stderr_.find("began again"), std::string::npos) << stderr_;
  EXPECT_EQ(decode_file((dir_ / "longer.mkv").string()).frames.size(), 280u);
}

TEST_F(RecordingRun, TwoRecordingsOfTheSameShowAreIdentical) {
  ASSERT_EQ(run("--record one.mkv"), 0) << stderr_;
  ASSERT_EQ(run("--record two.mkv"), 0) << stderr_;
  const DecodedFile one = decode_file((dir_ / "one.mkv").string());
  const DecodedFile two = decode_file((dir_ / "two.mkv").string());
  ASSERT_TRUE(one.ok && two.ok);
  EXPECT_EQ(one.frames.size(), two.frames.size());
  EXPECT_TRUE(one.frames == two.frames);
  EXPECT_TRUE(one.samples == two.samples);
}

TEST_F(RecordingRun, ALengthGivesItsFramesAtTheRateAskedFor) {
  struct Case {
    std::string args;
    std::string video_codec;
    int width, height;
    std::size_t frames;
  };
  const Case cases[] = {
      {"--record one.mkv --record-seconds 2", "ffv1", 320, 200, 140},
      {"--record two.mp4 --record-seconds 2 --record-fps 60 --record-size 640x480", "h264", 640,
       480, 120},
  };
  setenv("PROBE_FOREVER", "1", 1);
  for (const Case& c : cases) {
    ASSERT_EQ(run(c.args), 0) << c.args << ": " << stderr_;
    const std::string name = c.args.substr(9, c.args.find(' ', 9) - 9);
    const DecodedFile file = decode_file((dir_ / name).string());
    ASSERT_TRUE(file.ok) << name;
    EXPECT_EQ(file.video_codec, c.video_codec);
    EXPECT_EQ(file.width, c.width);
    EXPECT_EQ(file.height, c.height);
    EXPECT_EQ(file.frames.size(), c.frames) << name;
    EXPECT_NEAR(file.audio_seconds, file.video_seconds, 1.0 / kDisplayHz) << name;
  }
  unsetenv("PROBE_FOREVER");
}

TEST_F(RecordingRun, WhatCannotBeRecordedIsOneLineBeforeAnythingRuns) {
  struct Case {
    std::string args;
    std::string said;
  };
  const Case cases[] = {
      {"--record show.avi", ".mkv, .mp4, .webm or .gif"},
      {"--record nowhere/show.mkv", "nowhere/show.mkv"},
      {"--record show.mkv --unpaced", "--unpaced"},
      {"--record show.mkv --record-fps fast", "--record-fps"},
      {"--record show.mkv spinring.exe", "--record-seconds"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(run(c.args), 0) << c.args;
    EXPECT_NE(stderr_.find(c.said), std::string::npos) << c.args << ": " << stderr_;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << c.args << ": " << stderr_;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "probe.exe" || name == "song.mod" || name == "BRAMBLIX.VTO" ||
                  name == "stderr.txt")
          << c.args << " left " << name;
    }
  }
}

// A recording of a show that never ends, started in the background: its pid once it has
// written `bytes` into the file it records to, which has no name in the directory while it is
// written.
class BackgroundRecording : public RecordingRun {
 protected:
  pid_t start(const std::string& args, std::uintmax_t bytes) {
    setenv("PROBE_FOREVER", "1", 1);
    const std::string line = command(args);
    const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    unsetenv("PROBE_FOREVER");
    for (int i = 0; i < 600 && unnamed_bytes(pid) < bytes; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GE(unnamed_bytes(pid), bytes);
    return pid;
  }
  // The size of the unnamed file in the run's directory that `pid` writes.
  std::uintmax_t unnamed_bytes(pid_t pid) const {
    std::error_code error;
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& fd : fs::directory_iterator(fds, error)) {
      const std::string target = fs::read_symlink(fd.path(), error).string();
      if (target.starts_with(dir_.path().string()) && target.ends_with(" (deleted)")) {
        return fs::file_size(fd.path(), error);  // through the link: the file itself
      }
    }
    return 0;
  }
  int end(pid_t pid, int sig) {
    kill(pid, sig);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    read_stderr();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::set<std::string> names() const {
    std::set<std::string> all;
    for (const auto& e : fs::directory_iterator(dir_.path()))
      all.insert(e.path().filename().string());
    return all;
  }
};

TEST_F(BackgroundRecording, AnInterruptedRecordingIsClosedIntoAPlayableFile) {
  const pid_t pid =
      start("--record show.mkv --record-seconds 600", 100000);  // a second of the show, then Ctrl-C
  EXPECT_FALSE(fs::exists(dir_ / "show.mkv"));
  EXPECT_EQ(end(pid, SIGINT), 130) << stderr_;
  EXPECT_NE(stderr_.find("cut short"), std::string::npos) << stderr_;
  const DecodedFile file = decode_file((dir_ / "show.mkv").string());
  ASSERT_TRUE(file.ok) << stderr_;
  EXPECT_GT(file.frames.size(), 10u);
  EXPECT_NEAR(file.audio_seconds, file.video_seconds, 1.0 / kDisplayHz);
}

// Killed outright, a recording leaves nothing; a name it never writes to (a link at show.mkv's
// old temporary name) stays as it was, and what it links to too.
TEST_F(BackgroundRecording, AKilledRecordingLeavesNothing) {
  dir_.write("victim.txt", std::string("not a recording"));
  fs::create_symlink("victim.txt", dir_ / "show.mkv.part");
  const auto before = names();
  const pid_t pid = start("--record show.mkv --record-seconds 600", 100000);
  EXPECT_EQ(end(pid, SIGKILL), 128 + SIGKILL);
  auto after = names();
  after.erase("stderr.txt");
  EXPECT_EQ(after, before);
  std::ifstream victim(dir_ / "victim.txt");
  std::string kept;
  std::getline(victim, kept);
  EXPECT_EQ(kept, "not a recording");
}

// One recorder a file: a second one to the same path is refused in one line before anything
// runs, and the first one's file is whole.
TEST_F(BackgroundRecording, ASecondRecordingOfTheSameFileIsRefused) {
  const pid_t pid = start("--record show.mkv --record-seconds 600", 10000);
  EXPECT_EQ(run("--record show.mkv --record-seconds 1"), 1) << stderr_;
  EXPECT_EQ(stderr_, "bramblix: cannot write show.mkv: another program is writing it now\n");
  EXPECT_EQ(end(pid, SIGINT), 130) << stderr_;
  EXPECT_TRUE(decode_file((dir_ / "show.mkv").string()).ok);
}

}  // namespace
