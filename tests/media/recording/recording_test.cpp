// Recordings made from frames and sound drawn here, read back through FFmpeg.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "decoded_file.h"
#include "fresh_directory.h"
#include "picture_place.h"
#include "recording/recorder.h"

namespace {

namespace fs = std::filesystem;
using recording_test::decode_file;
using recording_test::DecodedFile;

// Draws palette pictures and tones, records them through recording::Recorder, and decodes the
// result to compare pictures, sound, timing and format with what went in. The usual path runs from
// show_like_frames and tone through Recording::record to a DecodedFile, whose pictures are matched
// against as_rgb or single pixels of it. A Frame holds 320 x 200 palette indices and 256 colours
// of three 6-bit values. Tests that need a sudden exit or changed process limits run the recorder
// in a forked child, which leaves through _exit and reports by its exit status.
struct Frame {
  std::array<std::uint8_t, 64000> pixels{};
  std::array<std::uint8_t, 768> dac{};
};

// Spreads a 6-bit colour value over 8 bits by repeating its top two bits below it, so 0 stays 0,
// 32 becomes 130 and 63 becomes 255. The input must not exceed 63, or its high bits are lost in
// the cast.
constexpr std::uint8_t widen(std::uint8_t v) {
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

// Frames a show might give: noise in a random palette, held for a few frames, then one with
// only its palette changed, then a moving bar.
std::vector<Frame> show_like_frames(int count, unsigned seed) {
  // Takes the generator's raw output without a standard distribution, so a seed gives the same
  // frames with another standard library too.
  std::mt19937 random(seed);
  std::vector<Frame> frames;
  // Lives outside the loop, so each step changes the picture left by the one before, and steps 1,
  // 2, 3 and 6 of each seven repeat it unchanged.
  Frame frame;
  for (int i = 0; i < count; ++i) {
    if (i % 7 == 0) {
      for (auto& p : frame.pixels) p = static_cast<std::uint8_t>(random());
      for (auto& v : frame.dac) v = static_cast<std::uint8_t>(random() & 63);
    } else if (i % 7 == 4) {
      // Wraps from 63 to 0, which keeps the palette within the 6 bits that widen needs.
      for (auto& v : frame.dac) v = static_cast<std::uint8_t>((v + 1) & 63);
    } else if (i % 7 == 5) {
      // One pixel a row, shifted right by one each row: at i = 5 the line runs from column 15 in
      // row 0 to column 214 in row 199. The remainder keeps it inside its row.
      for (int y = 0; y < 200; ++y) frame.pixels[y * 320 + (i * 3 + y) % 320] = 255;
    }
    frames.push_back(frame);
  }
  return frames;
}

// The expected decoded picture: three bytes a pixel with row 0 first, the layout of
// DecodedFile::frames, so the two can be compared whole. An index of 255 reads up to byte 767, the
// last of the palette.
std::vector<std::uint8_t> as_rgb(const Frame& frame) {
  std::vector<std::uint8_t> rgb(64000 * 3);
  for (std::size_t i = 0; i < 64000; ++i) {
    for (std::size_t c = 0; c < 3; ++c) rgb[3 * i + c] = widen(frame.dac[3 * frame.pixels[i] + c]);
  }
  return rgb;
}

// A tone for `frames` display frames at `rate` Hz, the display's length to the sample.
std::vector<std::int16_t> tone(int display_frames, int rate, int channels) {
  // Multiplies before dividing so that only the final result is rounded down, and in 64 bits
  // because 71 * 1796 * 22050 is already past the 32-bit range. 40 frames at 22050 Hz give 12584
  // samples a channel.
  const std::int64_t length = std::int64_t{display_frames} * recording::kDisplayFrameRate.den *
                              rate / recording::kDisplayFrameRate.num;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(length * channels));
  for (std::int64_t i = 0; i < length; ++i) {
    for (int c = 0; c < channels; ++c) {
      // Channel c sounds at (c + 1) * 440 Hz, so swapped or merged channels would not compare
      // equal. The peak of 8000 stays well within 16 bits.
      samples[static_cast<std::size_t>(i * channels + c)] = static_cast<std::int16_t>(
          8000 * std::sin(static_cast<double>(i) * (c + 1) * 2 * 3.14159265 * 440 / rate));
    }
  }
  return samples;
}

// Each test gets its own directory, so tests may count the entries in it to find files left
// behind.
class Recording : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Records `frames` and, with channels, the sound `samples` given in pieces as a player would.
  static bool record(const std::string& file, const std::vector<Frame>& frames,
                     const recording::RecordSettings& settings,
                     const std::vector<std::int16_t>& samples, std::string& why) {
    // When opening fails, `why` keeps the message that open left there; later failures are read
    // from the recorder instead.
    auto recorder = recording::Recorder::open(file, settings, why);
    if (recorder == nullptr) return false;
    // With sound switched off the channel count is 0, and the division below still needs a divisor
    // of at least 1.
    const std::size_t channels = static_cast<std::size_t>(std::max(settings.channels, 1));
    const std::size_t total = samples.size() / channels;
    std::size_t given = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (!recorder->add_frame(frames[i].pixels.data(), frames[i].dac.data())) break;
      // Computed from the start each time, so rounding does not add up and the last frame brings
      // `until` exactly to `total`. With 12584 samples over 40 frames the first two ends are 314
      // and 629, giving pieces of 314 and 315.
      const std::size_t until = total * (i + 1) / frames.size();
      if (settings.channels > 0 && until > given) {
        // The offset counts single values, but the length counts samples per channel, so only the
        // offset is multiplied by the channels.
        if (!recorder->add_audio(samples.data() + given * channels, until - given)) break;
        given = until;
      }
    }
    // Also reached after a refused frame or piece of sound, so a failed recording still goes
    // through finish. The error is read afterwards because finish itself can fail.
    const bool finished = recorder->finish();
    why = recorder->error();
    return finished;
  }

  // Records into `file` in a child whose files may not grow past 200 kB.
  static void expect_write_error_leaves_no_file(const std::string& file);

  test_support::FreshDirectory dir_;
};

// Reads in binary so that bytes compare as stored. A file that cannot be opened gives an empty
// string.
std::string contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(Recording, MkvGivesBackEveryFrameAndSampleExactly) {
  const auto frames = show_like_frames(40, 1);
  const auto sound = tone(40, 22050, 2);
  std::string why;
  ASSERT_TRUE(record(path("show.mkv"), frames, {}, sound, why)) << why;
  // Counts directory entries after finish, so a working file left beside the recording would fail
  // here.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 1) << "only show.mkv";

  const DecodedFile file = decode_file(path("show.mkv"));
  ASSERT_TRUE(file.ok);
  EXPECT_EQ(file.video_codec, "ffv1");
  EXPECT_EQ(file.audio_codec, "flac");
  EXPECT_EQ(file.width, 320);
  EXPECT_EQ(file.height, 200);
  // The 4:3 condition multiplied out to stay in integers: a sample aspect of 5:6 gives 5 * 960 = 6
  // * 800 = 4800.
  EXPECT_EQ(file.sar_num * 320 * 3, file.sar_den * 200 * 4) << "not shown at 4:3";
  ASSERT_EQ(file.frames.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Compared inside EXPECT_TRUE so that a mismatch reports the frame number and does not print
    // 192000 bytes.
    EXPECT_TRUE(file.frames[i] == as_rgb(frames[i])) << "frame " << i;
  }
  EXPECT_EQ(file.audio_rate, 22050);
  EXPECT_EQ(file.audio_channels, 2);
  // FLAC is lossless, so this holds the values and also the exact length, with no padding at
  // either end.
  EXPECT_TRUE(file.samples == sound);
}

// One output format and what its file must report. The ending of `name` selects the container, and
// `name` also becomes part of the test's name.
struct FormatCase {
  const char* name;
  const char* video_codec;
  const char* audio_codec;
  int width;
  int height;
  int channels;
};

// Joins the fixture's directory and record helper with a FormatCase parameter, which TEST_P needs.
class RecordingFormat : public Recording, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(RecordingFormat, HoldsEveryFrameForItsLengthWithTheSoundAsLong) {
  const FormatCase& c = GetParam();
  const auto frames = show_like_frames(71, 2);  // a second and a frame
  recording::RecordSettings settings;
  settings.width = c.width;
  settings.height = c.height;
  settings.channels = c.channels;
  std::string why;
  ASSERT_TRUE(record(path(c.name), frames, settings, tone(71, 22050, c.channels), why)) << why;

  const DecodedFile file = decode_file(path(c.name));
  ASSERT_TRUE(file.ok);
  EXPECT_EQ(file.video_codec, c.video_codec);
  EXPECT_EQ(file.audio_codec, c.audio_codec);
  EXPECT_EQ(file.audio_channels, c.channels);
  EXPECT_EQ(file.width, c.width);
  EXPECT_EQ(file.height, c.height);
  // A scaled file has square pixels; the lossless one shows its 320 x 200 at 4:3.
  const int sar_num = file.sar_num == 0 ? 1 : file.sar_num;
  // FFmpeg gives a sample aspect of 0 when it is not specified; that is taken as square, 1:1,
  // which also avoids a zero denominator.
  const int sar_den = file.sar_num == 0 ? 1 : file.sar_den;
  if (c.width == 320) {
    // With samples of 5:6 this is 320 * 5 / (200 * 6) = 4 / 3.
    EXPECT_NEAR(static_cast<double>(c.width) * sar_num / (c.height * sar_den), 4.0 / 3, 1e-3);
  } else {
    EXPECT_EQ(sar_num, sar_den);
  }
  EXPECT_NEAR(static_cast<double>(file.rate_num) / file.rate_den, recording::kDisplayFrameRate.hz(),
              1e-3);
  EXPECT_EQ(file.frames.size(), frames.size());
  const double frame = 1 / recording::kDisplayFrameRate.hz();
  // Half a frame of tolerance allows for rounded container timestamps but not for a lost or
  // doubled picture.
  EXPECT_NEAR(file.video_seconds, 71 * frame, frame / 2);
  // A display frame lasts about 14 ms, so a full block of 1024 samples at 22050 Hz, about 46 ms,
  // left over at the end would not pass.
  EXPECT_NEAR(file.audio_seconds, file.video_seconds, frame);
  ASSERT_FALSE(file.frames.empty());
  // The colour of one block, scaled up, away from its edges.
  const auto expected = as_rgb(frames[0]);
  const int x = 100;
  const int y = 50;
  const recording::PicturePlace place = recording::place_picture(c.width, c.height);
  // Aims at the middle of the scaled block: at 1600 x 1200 source pixel (100, 50) is read at (502,
  // 303), at 640 x 480 at (201, 141), and at 320 x 200 at itself.
  const int sx = place.x + x * place.step_x + place.step_x / 2;
  const int sy = place.y + y * place.step_y + place.step_y / 2;
  for (int ch = 0; ch < 3; ++ch) {
    // The wide tolerance is for H.264 and VP9, where lossy coding and colour conversion shift the
    // values of noise.
    EXPECT_NEAR(file.frames[0][(static_cast<std::size_t>(sy) * c.width + sx) * 3 + ch],
                expected[(y * 320 + x) * 3 + ch], 40)
        << "channel " << ch;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RecordingFormat,
                         ::testing::Values(FormatCase{"show.mp4", "h264", "aac", 1600, 1200, 2},
                                           FormatCase{"small.mp4", "h264", "aac", 640, 480, 1},
                                           FormatCase{"show.webm", "vp9", "opus", 1600, 1200, 2},
                                           FormatCase{"mono.mkv", "ffv1", "flac", 320, 200, 1}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so show.mp4 runs as show_mp4.
                           for (char& ch : name) ch = ch == '.' ? '_' : ch;
                           return name;
                         });

TEST_F(Recording, ARecordingCutShortAfterOneFrameIsAWholeFileAndBeforeItNone) {
  const auto frames = show_like_frames(1, 6);
  for (const char* name : {"one.mkv", "one.mp4", "none.mkv", "none.mp4"}) {
    // The second letter tells the names apart: "one" has an n there and "none" an o.
    const bool one = name[1] == 'n';
    const std::vector<Frame> given(one ? 1 : 0, frames[0]);
    std::string why;
    // The expected result of record is `one` itself: success with a single frame, failure with
    // none. Both frames and sound are empty in the second case.
    EXPECT_EQ(record(path(name), given, {}, tone(one ? 1 : 0, 22050, 2), why), one) << why;
    if (one) {
      const DecodedFile file = decode_file(path(name));
      EXPECT_TRUE(file.ok) << name;
      EXPECT_EQ(file.frames.size(), 1u) << name;
    } else {
      EXPECT_EQ(why,
                "cannot record " + path(name) + ": the recording ended before its first frame");
      EXPECT_FALSE(fs::exists(path(name)));
    }
  }
}

TEST_F(Recording, TheSameInputGivesTheSameFileOnOneCoreAsOnAll) {
  // A .webm long enough for two of its runs (each from a key frame, coded side by side),
  // small enough to be quick.
  struct Case {
    std::string extension;
    int frames;
    recording::RecordSettings settings;
  };
  for (const Case& c : {Case{".mkv", 30, {}}, Case{".mp4", 30, {}},
                        Case{".webm", 300, {.width = 320, .height = 200}}}) {
    const std::string& extension = c.extension;
    const auto frames = show_like_frames(c.frames, 3);
    const auto sound = tone(c.frames, 22050, 2);
    std::string why;
    // Recorded by the parent before the fork, with the cores it was started with; the child's
    // affinity change does not reach it.
    ASSERT_TRUE(record(path("all" + extension), frames, c.settings, sound, why)) << why;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The encoders' threads then share one core, as on a busy or a small machine.
      cpu_set_t cores;
      CPU_ZERO(&cores);
      // Starts from the cores this process may use, since core 0 may not be among them, and then
      // keeps the first one found. It must come before the recorder is opened so that threads
      // started later inherit the single core.
      sched_getaffinity(0, sizeof cores, &cores);
      int first = 0;
      while (!CPU_ISSET(first, &cores)) ++first;
      CPU_ZERO(&cores);
      CPU_SET(first, &cores);
      sched_setaffinity(0, sizeof cores, &cores);
      // Leaves without running destructors or the rest of the test program, which would otherwise
      // go on in the child as a second copy.
      _exit(record(path("one" + extension), frames, c.settings, sound, why) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Compares whole files, so headers, timestamps and the order of packets must match as well as
    // the pictures. The child's exit status is checked first, so both recordings are known to have
    // finished.
    EXPECT_TRUE(contents(path("all" + extension)) == contents(path("one" + extension)))
        << extension;
  }
}

TEST_F(Recording, SixtyFramesASecondShowWholeFramesOfTheirMoment) {
  // Every display frame a colour of its own.
  std::vector<Frame> frames(150);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    // Frame k uses only palette entry k, whose red and green hold k in base 64: frame 149 is (21,
    // 2, 0). A picture mixed from two frames or taken from a neighbour would therefore show.
    frames[k].pixels.fill(static_cast<std::uint8_t>(k));
    frames[k].dac[3 * k] = static_cast<std::uint8_t>(k % 64);
    frames[k].dac[3 * k + 1] = static_cast<std::uint8_t>(k / 64);
  }
  recording::RecordSettings settings;
  settings.frame_rate = *recording::parse_frame_rate("60");
  settings.channels = 0;
  std::string why;
  ASSERT_TRUE(record(path("sixty.mkv"), frames, settings, {}, why)) << why;

  const DecodedFile file = decode_file(path("sixty.mkv"));
  ASSERT_TRUE(file.ok);
  EXPECT_EQ(file.rate_num, 60);
  EXPECT_EQ(file.rate_den, 1);
  EXPECT_TRUE(file.audio_codec.empty());
  // 150 display frames last 150 * 1796 / 125875 s: 128.4 frames of a 60 Hz file.
  ASSERT_EQ(file.frames.size(), 129u);
  for (std::size_t j = 0; j < file.frames.size(); ++j) {
    // Integer division picks the display frame already on screen at that moment. Output frame 5
    // shows display frame 5, output frame 6 shows 7, so 6 is skipped, and output frame 128 shows
    // the last one, 149.
    const std::size_t k = j * 125875 / (60 * 1796);  // the display frame shown at j / 60 s
    EXPECT_TRUE(file.frames[j] == as_rgb(frames[k])) << "frame " << j << " is not " << k;
  }
}

// Whole steps in the frame's largest 4:3 box, centred: exact at 1600 x 1200, bars elsewhere.
TEST(PicturePlace, WholeStepsInTheLargestFourToThreeBoxCentred) {
  struct Case {
    int width, height;
    recording::PicturePlace place;
  };
  // At 1920 x 1080 the box is 1440 x 1080, which fits 4 whole steps across and 5 down. The picture
  // is then 1280 x 1000, leaving 320 columns on each side and 40 rows above and below.
  const Case cases[] = {
      {320, 200, {0, 0, 1, 1}},      {1600, 1200, {0, 0, 5, 6}}, {640, 480, {0, 40, 2, 2}},
      {1920, 1080, {320, 40, 4, 5}}, {640, 400, {160, 0, 1, 2}}, {1280, 960, {0, 80, 4, 4}},
      {3200, 2400, {0, 0, 10, 12}},  {700, 202, {190, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recording::place_picture(c.width, c.height), c.place) << c.width << "x" << c.height;
  }
}

// A GIF holds each moment's display frame in its own colours exactly, its palette changing with
// the display's (palettes here hold colours twice over, which the encoder once mapped to entry 0),
// at 50 frames a second; a frame that stays is one longer frame.
TEST_F(Recording, GifGivesBackEachMomentsFrameInItsOwnColours) {
  auto frames = show_like_frames(71, 9);
  for (Frame& frame : frames) {
    // Clears the low two bits, leaving 16 levels a channel, so 60 to 63 all become 60. Values stay
    // within 6 bits.
    for (std::size_t i = 0; i < frame.dac.size(); ++i) frame.dac[i] &= 0x3c;  // repeated colours
  }
  // Frame 49 starts a new noise picture (49 is a multiple of 7), so the held stretch differs from
  // what came before it.
  for (int i = 50; i < 71; ++i) frames[i] = frames[49];  // held to the end
  recording::RecordSettings settings;
  std::string why;
  // With no samples `total` is 0, so record never calls add_audio although the default settings
  // ask for sound.
  ASSERT_TRUE(record(path("show.gif"), frames, settings, {}, why)) << why;

  const DecodedFile file = decode_file(path("show.gif"));
  ASSERT_TRUE(file.ok);
  EXPECT_EQ(file.video_codec, "gif");
  EXPECT_EQ(file.width, 320);
  EXPECT_EQ(file.height, 200);
  EXPECT_TRUE(file.audio_codec.empty());
  const double display = recording::kDisplayFrameRate.hz();
  // 71 display frames cover 50.65 steps of 1/50 s; rounded up to 51, the file lasts 1.02 s.
  EXPECT_NEAR(file.video_seconds, std::ceil(71 * 50 / display) / 50, 1e-6);
  ASSERT_EQ(file.frames.size(), file.frame_seconds.size());
  ASSERT_GT(file.frames.size(), 10u);
  EXPECT_LT(file.frames.size(), 30u);  // 51 at 50 a second, but a frame that stays is none
  for (std::size_t j = 0; j < file.frames.size(); ++j) {
    // Whole centiseconds, a multiple of 2 each.
    const double t = file.frame_seconds[j];
    EXPECT_NEAR(t * 50, std::round(t * 50), 1e-6) << "frame " << j;
    // Rounds the time to its 1/50 s step first, so floating-point error cannot tip the floor to
    // the frame before. At 0.02 s this gives display frame 1, at 0.04 s frame 2 and at 0.06 s
    // frame 4.
    const auto shown = static_cast<std::size_t>(std::floor(std::round(t * 50) / 50 * display));
    ASSERT_LT(shown, frames.size());
    ASSERT_EQ(file.frames[j], as_rgb(frames[shown])) << "frame " << j << " at " << t << " s";
  }
}

// Any size holds the picture by whole steps, centred, and black around it.
TEST_F(Recording, AGifOfAnotherShapeHasBlackBarsAroundThePicture) {
  // These three frames are the same noise picture, because the first change after frame 0 comes at
  // frame 4.
  auto frames = show_like_frames(3, 4);
  recording::RecordSettings settings;
  settings.width = 1920;
  settings.height = 1080;
  // A GIF picture can show only colours in its palette of at most 256, so black bars need a black
  // entry among the 256 given.
  for (Frame& frame : frames) frame.dac[0] = frame.dac[1] = frame.dac[2] = 0;  // a black
  std::string why;
  ASSERT_TRUE(record(path("wide.gif"), frames, settings, {}, why)) << why;
  const DecodedFile file = decode_file(path("wide.gif"));
  ASSERT_TRUE(file.ok);
  ASSERT_FALSE(file.frames.empty());
  EXPECT_EQ(file.width, 1920);
  EXPECT_EQ(file.height, 1080);
  const auto expected = as_rgb(frames[0]);
  const auto& got = file.frames[0];
  // The three bytes of one decoded pixel. Coordinates must lie inside 1920 x 1080, as nothing here
  // checks them.
  const auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 1920 + x) * 3;
    return std::vector<std::uint8_t>(got.begin() + static_cast<long>(i),
                                     got.begin() + static_cast<long>(i) + 3);
  };
  const std::vector<std::uint8_t> black{0, 0, 0};
  EXPECT_EQ(at(319, 500), black);   // left of the picture (320..1599)
  EXPECT_EQ(at(1600, 500), black);  // right of it
  EXPECT_EQ(at(900, 39), black);    // above it (40..1039)
  EXPECT_EQ(at(900, 1040), black);  // below it
  // The first and last source pixels pin down the picture's corners, and the third checks the step
  // in between.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{319, 199}, std::pair{123, 77}}) {
    for (int dy = 0; dy < 5; ++dy) {
      for (int dx = 0; dx < 4; ++dx) {
        // For source pixel (319, 199) the last step reaches (1599, 1039), right beside the bars
        // tested above.
        const auto pixel = at(320 + 4 * x + dx, 40 + 5 * y + dy);
        const std::size_t i = (static_cast<std::size_t>(y) * 320 + x) * 3;
        ASSERT_EQ(pixel, std::vector<std::uint8_t>(expected.begin() + static_cast<long>(i),
                                                   expected.begin() + static_cast<long>(i) + 3))
            << x << "," << y;
      }
    }
  }
}

TEST(RecordSettings, ReadsRatesAndSizes) {
  EXPECT_EQ(recording::parse_frame_rate("60"), (recording::FrameRate{60, 1}));
  EXPECT_EQ(recording::parse_frame_rate("60000/1001"), (recording::FrameRate{60000, 1001}));
  EXPECT_EQ(recording::parse_frame_rate("120/2"), (recording::FrameRate{60, 1}));
  EXPECT_EQ(recording::parse_frame_rate("display"), recording::kDisplayFrameRate);
  EXPECT_NEAR(recording::kDisplayFrameRate.hz(), 70.086, 5e-4);
  // These cover text that is empty, zero, negative, over a zero denominator, not a number,
  // followed by other letters, or a plain number that is too large.
  for (const char* bad : {"", "0", "-5", "60/0", "sixty", "60fps", "2000"}) {
    EXPECT_FALSE(recording::parse_frame_rate(bad).has_value()) << bad;
  }
  int w = 0;
  int h = 0;
  EXPECT_TRUE(recording::parse_frame_size("1440x1080", w, h));
  EXPECT_EQ(w, 1440);
  EXPECT_EQ(h, 1080);
  // Besides malformed text, these include an odd width and a size smaller than the 320 x 200
  // picture.
  for (const char* bad : {"1600", "1601x1200", "100x100", "x1200", "1600x", "1600*1200"}) {
    EXPECT_FALSE(recording::parse_frame_size(bad, w, h)) << bad;
  }
}

TEST_F(Recording, RefusesWhatItCannotWriteBeforeStarting) {
  fs::create_directory(path("folder.mkv"));
  std::ofstream(path("victim.txt")) << "not a recording";
  // The target is relative to the link's own directory, so the link really leads to victim.txt and
  // writing through it would change that file.
  fs::create_symlink("victim.txt", path("link.mkv"));
  fs::create_symlink("/dev/null", path("null.mkv"));
  // Opening a FIFO for writing normally waits for a reader, so a recorder that opened it before
  // looking at its type could hang here.
  ASSERT_EQ(mkfifo(path("fifo.mkv").c_str(), 0600), 0);
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {path("show.avi"), "cannot record " + path("show.avi") +
                             ": the file name must end in .mkv, .mp4, .webm or .gif"},
      {path("show"), "the file name must end in .mkv, .mp4, .webm or .gif"},
      {path("missing/show.mkv"),
       "cannot write " + path("missing/show.mkv") + ": No such file or directory"},
      {path("folder.mkv"), "cannot write " + path("folder.mkv") + ": it is a directory"},
      {path("link.mkv"), "cannot write " + path("link.mkv") + ": it is a symbolic link"},
      {path("null.mkv"), "cannot write " + path("null.mkv") + ": it is a symbolic link"},
      {path("fifo.mkv"), "cannot write " + path("fifo.mkv") + ": it is a FIFO, not a file"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(recording::Recorder::open(c.file, {}, why), nullptr) << c.file;
    // Looks for a part of the message, since the second case gives only its ending.
    EXPECT_NE(why.find(c.message), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos);
  }
  // The five are the folder, victim.txt, two links and the FIFO made above.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 5) << "something was written";
  EXPECT_EQ(contents(path("victim.txt")), "not a recording");
}

// Two recorders of one file would each write a file the other one then replaces.
TEST_F(Recording, ASecondRecorderOfTheSameFileIsRefused) {
  std::string why;
  // Must stay alive through the next open, because its hold on the file is what is being tested.
  auto first = recording::Recorder::open(path("show.mkv"), {}, why);
  ASSERT_NE(first, nullptr) << why;
  EXPECT_EQ(recording::Recorder::open(path("show.mkv"), {}, why), nullptr);
  EXPECT_EQ(why, "cannot write " + path("show.mkv") + ": another program is writing it now");
  // A different name in the same directory still opens, so the refusal belongs to the file and not
  // to the directory.
  EXPECT_NE(recording::Recorder::open(path("other.mkv"), {}, why), nullptr) << why;
}

// A recording cut off (a kill: no finish, no destructor) leaves nothing behind, and the old
// file as it was.
TEST_F(Recording, AnUnfinishedRecordingLeavesNothingAndTheOldFileAlone) {
  const std::string file = path("show.mkv");
  std::ofstream(file) << "the old recording";
  const auto frames = show_like_frames(20, 4);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string why;
    auto recorder = recording::Recorder::open(file, {}, why);
    // A separate status, so a failure to open is not taken for an ordinary cut-off.
    if (recorder == nullptr) _exit(2);
    for (const Frame& f : frames) recorder->add_frame(f.pixels.data(), f.dac.data());
    _exit(0);  // as if killed: no finish, no destructor
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 1);
  EXPECT_EQ(contents(file), "the old recording");

  // Given up in the program itself, nothing of it stays either.
  {
    std::string why;
    auto recorder = recording::Recorder::open(file, {}, why);
    ASSERT_NE(recorder, nullptr) << why;
    // The recorder is destroyed at the end of this block without finish, which must discard the
    // frame and leave show.mkv untouched.
    recorder->add_frame(frames[0].pixels.data(), frames[0].dac.data());
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 1);
  EXPECT_EQ(contents(file), "the old recording");
}

TEST_F(Recording, AWriteErrorEndsWithOneLineAndLeavesNoFile) {
  for (const char* name : {"show.mkv", "show.mp4"}) {
    SCOPED_TRACE(name);
    // An ASSERT that fails inside the helper returns only from the helper, so the second format is
    // still tried.
    expect_write_error_leaves_no_file(path(name));
  }
}

void Recording::expect_write_error_leaves_no_file(const std::string& file) {
  std::ofstream(file) << "the old recording";
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A disk that is full after 200 kB: noise does not compress, so that comes soon.
    const rlimit limit{200'000, 200'000};
    // Applies to the child alone. Past the limit a write fails with EFBIG, and the kernel also
    // raises SIGXFSZ, whose default action would end the child and make WIFEXITED false below.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string why;
    auto recorder = recording::Recorder::open(file, {}, why);
    // Exit codes: 2 for a recorder that did not open, 3 while nothing has failed, and 1 for the
    // expected write error. A recording that finishes normally therefore leaves 3 and fails the
    // test.
    int code = 2;
    if (recorder != nullptr) {
      code = 3;
      const auto frames = show_like_frames(14, 5);
      for (int i = 0; i < 200 && code == 3; ++i) {
        // Frames 0 and 7 both start a new noise picture, and switching between them keeps the
        // pictures from being one long repeat.
        const Frame& f = frames[static_cast<std::size_t>(i % 7 == 0 ? 0 : 7)];
        if (!recorder->add_frame(f.pixels.data(), f.dac.data())) code = 1;
      }
      // Encoders and file output may hold data back, so the error may show only when the recording
      // is finished.
      if (code == 3 && !recorder->finish()) code = 1;
      why = recorder->error();
    }
    [[maybe_unused]] const auto written = write(pipe_ends[1], why.data(), why.size());
    _exit(code);
  }
  // Without this the parent would itself keep the pipe open for writing, and the read would never
  // end if the child died without a message.
  close(pipe_ends[1]);
  std::string message(4096, '\0');
  // A failed read returns -1, which is raised to 0 so that the string becomes empty instead of
  // being resized to a huge length.
  message.resize(static_cast<std::size_t>(
      std::max<ssize_t>(0, read(pipe_ends[0], message.data(), message.size()))));
  close(pipe_ends[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(message, "cannot write " + file + ": File too large");
  // Working files would be named after the recording with a further dot and ending, so only such
  // names are searched for; earlier formats' files may be present.
  for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path())) {
    EXPECT_FALSE(entry.path().string().starts_with(file + ".")) << "left " << entry.path();
  }
  EXPECT_EQ(contents(file), "the old recording");
}

}  // namespace
