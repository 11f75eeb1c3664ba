// The converter on images made here (PNG, JPEG, 24-bit BMP, tiny, huge, wide), its output read
// back by RUNDALE's picture reader and compared with the input at low resolution; its options;
// and its errors.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fresh_directory.h"
#include "gfx/mcganew.h"
#include "machine_test.h"
#include "pc/display.h"
#include "seq/show_picture.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  double r = 0, g = 0, b = 0;
};
// An image as a function of its normalised coordinates (0..1 across, 0..1 down).
using Scene = std::function<Rgb(double u, double v)>;

// A smooth, photo-like gradient: warm to the right, bright toward the bottom.
Rgb Gradient(double u, double v) {
  return {40 + 200 * u, 30 + 190 * v, 220 - 180 * u * v};
}

std::vector<std::uint8_t> Render(const Scene& scene, int w, int h) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb c = scene((x + 0.5) / w, (y + 0.5) / h);
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      p[0] = static_cast<std::uint8_t>(std::clamp(std::lround(c.r), 0L, 255L));
      p[1] = static_cast<std::uint8_t>(std::clamp(std::lround(c.g), 0L, 255L));
      p[2] = static_cast<std::uint8_t>(std::clamp(std::lround(c.b), 0L, 255L));
    }
  }
  return rgb;
}

enum class Kind { kPng, kJpeg, kBmp24 };

void WriteImage(const fs::path& path, Kind kind, const Scene& scene, int w, int h) {
  const auto rgb = Render(scene, w, h);
  const std::string p = path.string();
  const int ok = kind == Kind::kPng    ? stbi_write_png(p.c_str(), w, h, 3, rgb.data(), w * 3)
                 : kind == Kind::kJpeg ? stbi_write_jpg(p.c_str(), w, h, 3, rgb.data(), 92)
                                       : stbi_write_bmp(p.c_str(), w, h, 3, rgb.data());
  ASSERT_TRUE(ok) << p;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What the show puts on the screen for a picture file: colour indices and the DAC.
struct Shown {
  std::vector<std::uint8_t> screen;
  std::array<std::uint8_t, 768> dac;
  // The colour the monitor shows at (x, y), the DAC's 6 bits widened as the display does.
  Rgb At(int x, int y) const {
    const int i = screen[static_cast<std::size_t>(y) * 320 + x];
    const auto wide = [](int v) { return static_cast<double>((v << 2) | (v >> 4)); };
    return {wide(dac[3 * i]), wide(dac[3 * i + 1]), wide(dac[3 * i + 2])};
  }
};

// The mean difference per colour component (0..255) between the screen and `scene`, over a
// grid of 16 x 10 cells inside the screen rectangle [x0, x1) x [y0, y1) that shows the part
// [u0, u1] x [v0, v1] of the scene. Each cell's average colour is compared, so what is
// compared is the picture, not the dither pattern or the exact filter.
struct Region {
  int x0 = 0, y0 = 0, x1 = 320, y1 = 200;
  double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
double LowResError(const Shown& shown, const Scene& scene, const Region& r = {}) {
  constexpr int kCols = 16, kRows = 10;
  double total = 0;
  for (int cy = 0; cy < kRows; ++cy) {
    for (int cx = 0; cx < kCols; ++cx) {
      const int sx0 = r.x0 + (r.x1 - r.x0) * cx / kCols,
                sx1 = r.x0 + (r.x1 - r.x0) * (cx + 1) / kCols;
      const int sy0 = r.y0 + (r.y1 - r.y0) * cy / kRows,
                sy1 = r.y0 + (r.y1 - r.y0) * (cy + 1) / kRows;
      Rgb got, want;
      int n = 0;
      for (int y = sy0; y < sy1; ++y) {
        for (int x = sx0; x < sx1; ++x) {
          const Rgb s = shown.At(x, y);
          const double u = r.u0 + (r.u1 - r.u0) * (x + 0.5 - r.x0) / (r.x1 - r.x0);
          const double v = r.v0 + (r.v1 - r.v0) * (y + 0.5 - r.y0) / (r.y1 - r.y0);
          const Rgb e = scene(u, v);
          got = {got.r + s.r, got.g + s.g, got.b + s.b};
          want = {want.r + e.r, want.g + e.g, want.b + e.b};
          ++n;
        }
      }
      total += (std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b)) / n;
    }
  }
  return total / (kCols * kRows * 3);
}

class PictureTool : public test_machine::MachineTest {
 protected:
  // Runs the tool in the directory; keeps its output and returns its exit status.
  // `prefix` goes before the tool on its command line (a limit for it).
  int Run(const std::string& args, const std::string& prefix = "") {
    const std::string command = "cd '" + dir_.path().string() + "' && " + prefix + "'" +
                                BRAMBLIX_PICTURE + "' " + args + " >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    const auto slurp = [this](const char* name) {
      const std::string text = dir_.read(name);
      fs::remove(dir_ / name);
      return text;
    };
    stdout_ = slurp("stdout.txt");
    stderr_ = slurp("stderr.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  // The picture file as RUNDALE shows it.
  Shown Show(const std::string& name) {
    MCGANEW::start_MCGA();
    std::FILE* f = std::fopen((dir_ / name).c_str(), "rb");
    EXPECT_NE(f, nullptr) << name;
    if (f) {
      Rundale::ReadPicture(f);
      std::fclose(f);
    }
    const std::uint8_t* vga = MCGANEW::VGAptr.host();
    return {{vga, vga + 64000}, pc::dac()};
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path()))
      names.insert(e.path().filename().string());
    return names;
  }

  test_support::FreshDirectory dir_;
  std::string stdout_, stderr_;
};

TEST_F(PictureTool, WritesExactlyTheLayoutTheShowReads) {
  WriteImage(dir_ / "in.png", Kind::kPng, Gradient, 640, 480);
  ASSERT_EQ(Run("in.png out.bmp"), 0) << stderr_;
  const auto b = ReadBytes(dir_ / "out.bmp");
  ASSERT_EQ(b.size(), 65078u);
  const auto u32 = [&b](int at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24;
  };
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(u32(2), 65078);
  EXPECT_EQ(u32(10), 1078);  // pixels right after the 256-entry table
  EXPECT_EQ(u32(14), 40);
  EXPECT_EQ(u32(18), 320);
  EXPECT_EQ(u32(22), 200);  // positive: bottom row first
  EXPECT_EQ(b[26] | b[27] << 8, 1);
  EXPECT_EQ(b[28] | b[29] << 8, 8);
  EXPECT_EQ(u32(30), 0);
  EXPECT_NE(stdout_.find("wrote out.bmp"), std::string::npos) << stdout_;
}

// Each image read back by the show's reader looks like its input. The bound: a mean of 4 per
// component of 255 over the 16 x 10 cells (the 6-bit DAC alone costs up to 1.5; what stays is
// the palette's and the filter's share).
TEST_F(PictureTool, TheShowShowsTheInputPicture) {
  const struct {
    const char* what;
    Kind kind;
    int width, height;
    const char* options;
    Region region;
    double bound;
  } cases[] = {
      {"4:3 PNG", Kind::kPng, 640, 480, "", {}, 4},
      {"JPEG", Kind::kJpeg, 800, 600, "", {}, 4},
      {"24-bit BMP", Kind::kBmp24, 400, 300, "", {}, 4},
      {"huge PNG, 12 megapixels", Kind::kPng, 4000, 3000, "", {}, 4},
      // 2:1 cropped to 4:3: the middle two thirds across.
      {"wide, cropped", Kind::kPng, 600, 300, "", {0, 0, 320, 200, 1.0 / 6, 0, 5.0 / 6, 1}, 4},
      // 2:1 letterboxed: 160 of the 240 square rows of a 4:3 screen, 133 of its 200 rows.
      {"wide, letterboxed", Kind::kPng, 600, 300, "--fit letterbox", {0, 34, 320, 166}, 4},
      // 1:2 letterboxed: a centred column 120 of 320 wide.
      {"tall, letterboxed", Kind::kPng, 300, 600, "--fit=letterbox", {101, 0, 219, 200}, 4},
  };
  for (const auto& c : cases) {
    WriteImage(dir_ / "in.img", c.kind, Gradient, c.width, c.height);
    ASSERT_EQ(Run(std::string("in.img out.bmp ") + c.options), 0) << c.what << ": " << stderr_;
    const Shown shown = Show("out.bmp");
    const double error = LowResError(shown, Gradient, c.region);
    EXPECT_LT(error, c.bound) << c.what;
    std::printf("%s: mean error %.2f\n", c.what, error);
  }
}

TEST_F(PictureTool, LetterboxBarsAreBlack) {
  WriteImage(dir_ / "in.png", Kind::kPng, Gradient, 600, 300);
  ASSERT_EQ(Run("--fit letterbox in.png out.bmp"), 0) << stderr_;
  const Shown shown = Show("out.bmp");
  for (int y : {0, 32, 167, 199}) {
    for (int x : {0, 160, 319}) {
      const Rgb c = shown.At(x, y);
      EXPECT_EQ(c.r + c.g + c.b, 0) << x << "," << y;
    }
  }
  const Rgb inside = shown.At(160, 100);
  EXPECT_GT(inside.r + inside.g + inside.b, 100);
}

// A 4 x 3 image blown up 80 times: each of its pixels shows at the centre of its cell, within
// 16 of 255 (the quantizer gives dark colours less precision than bright ones, as the eye does).
TEST_F(PictureTool, ATinyImageFillsTheScreen) {
  const Scene cells = [](double u, double v) {
    const int i = static_cast<int>(u * 4), j = static_cast<int>(v * 3);
    return Rgb{60.0 * i + 20, 100.0 * j + 30, 250.0 - 50 * i - 30 * j};
  };
  WriteImage(dir_ / "tiny.png", Kind::kPng, cells, 4, 3);
  ASSERT_EQ(Run("tiny.png out.bmp"), 0) << stderr_;
  const Shown shown = Show("out.bmp");
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 4; ++i) {
      const Rgb want = cells((i + 0.5) / 4, (j + 0.5) / 3);
      const Rgb got = shown.At(i * 80 + 40, j * 200 / 3 + 33);
      EXPECT_NEAR(got.r, want.r, 16) << i << "," << j;
      EXPECT_NEAR(got.g, want.g, 16) << i << "," << j;
      EXPECT_NEAR(got.b, want.b, 16) << i << "," << j;
    }
  }
}

TEST_F(PictureTool, FewerColoursBlackFirstAndDithering) {
  WriteImage(dir_ / "in.png", Kind::kPng, Gradient, 640, 480);

  ASSERT_EQ(Run("--colours 16 --black-first in.png few.bmp"), 0) << stderr_;
  const Shown few = Show("few.bmp");
  const std::set<int> used(few.screen.begin(), few.screen.end());
  EXPECT_LE(used.size(), 16u);
  EXPECT_LE(*used.rbegin(), 15);
  EXPECT_TRUE(std::all_of(few.dac.begin() + 16 * 3, few.dac.end(), [](int v) { return v == 0; }));
  EXPECT_EQ(few.dac[0] + few.dac[1] + few.dac[2], 0);  // entry 0 black, though no pixel is

  ASSERT_EQ(Run("--colours 8 in.png plain.bmp"), 0) << stderr_;
  ASSERT_EQ(Run("--colours 8 --dither in.png dithered.bmp"), 0) << stderr_;
  const Shown plain = Show("plain.bmp");
  const Shown dithered = Show("dithered.bmp");
  // Dithering mixes neighbours: more changes of colour along a row, and at low resolution the
  // mixture is nearer the input than the bands of the plain mapping are.
  const auto changes = [](const Shown& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.screen.size(); ++i) n += s.screen[i] != s.screen[i - 1];
    return n;
  };
  EXPECT_GT(changes(dithered), 4 * changes(plain));
  EXPECT_LT(LowResError(dithered, Gradient), LowResError(plain, Gradient));
  std::printf("8 colours: mean error %.2f plain, %.2f dithered\n", LowResError(plain, Gradient),
              LowResError(dithered, Gradient));
}

// A PNG that says it is 12000 x 12000 pixels (0x2EE0), without the pixels.
std::string OversizedPng() {
  const std::string size("\0\0\x2E\xE0", 4);
  return std::string("\x89PNG\r\n\x1a\n") + std::string("\0\0\0\x0DIHDR", 8) + size + size +
         std::string("\x08\x02\0\0\0", 5) + std::string(4, '\0');
}

// Every failure: one line naming the file, a non-zero exit, and nothing written or left behind
// (an older out.bmp stays as it was): what cannot be read, and what may not be written over,
// which is anything but a new name or a plain file ending in .bmp, and never the input.
TEST_F(PictureTool, ErrorsAreOneLineAndLeaveNoOutput) {
  WriteImage(dir_ / "good.png", Kind::kPng, Gradient, 64, 48);
  WriteImage(dir_ / "self.bmp", Kind::kBmp24, Gradient, 64, 48);
  fs::create_symlink("/dev/null", dir_ / "null.bmp");
  fs::create_symlink("out.bmp", dir_ / "link.bmp");
  ASSERT_EQ(mkfifo((dir_ / "fifo.bmp").c_str(), 0600), 0);
  fs::create_hard_link(dir_ / "self.bmp", dir_ / "again.bmp");
  const auto self = ReadBytes(dir_ / "self.bmp");
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(mknod((dir_ / "device.bmp").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  }
  // A whole header, then the pixel data cut off.
  const auto good = ReadBytes(dir_ / "good.png");
  const std::string damaged(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  const struct {
    const char* what;
    const char* file;  // created with `bytes` before the run, unless empty
    std::string bytes;
    const char* args;
    const char* named;  // the file the message must name
    const char* prefix = "";
  } cases[] = {
      {"missing input", "", "", "nothing.png out.bmp", "nothing.png"},
      {"unknown format", "notes.txt", "just some words\n", "notes.txt out.bmp", "notes.txt"},
      {"damaged PNG", "broken.png", damaged, "broken.png out.bmp", "broken.png"},
      {"too large to read", "huge.png", OversizedPng(), "huge.png out.bmp", "huge.png"},
      {"empty file", "empty.png", "", "empty.png out.bmp", "empty.png"},
      {"output in a missing directory", "", "", "good.png nowhere/out.bmp", "nowhere/out.bmp"},
      {"output is a directory", "", "", "good.png adir", "adir"},
      {"output is a link to a device", "", "", "good.png null.bmp", "null.bmp"},
      {"output is a link to a file", "", "", "good.png link.bmp", "link.bmp"},
      {"output is a FIFO", "", "", "good.png fifo.bmp", "fifo.bmp"},
      {"output is a device", "", "", root ? "good.png device.bmp" : "good.png fifo.bmp",
       root ? "device.bmp" : "fifo.bmp"},
      {"output is the input", "", "", "self.bmp self.bmp", "self.bmp"},
      {"output is the input by another name", "", "", "self.bmp again.bmp", "again.bmp"},
      {"output not named .bmp", "", "", "good.png out.png", "out.png"},
      {"output over a file-size limit", "", "", "good.png fs.bmp", "fs.bmp",
       "prlimit --fsize=1000 "},
  };
  fs::create_directory(dir_ / "adir");
  for (const auto& c : cases) {
    if (*c.file) std::ofstream(dir_ / c.file, std::ios::binary) << c.bytes;
    std::ofstream(dir_ / "out.bmp") << "older picture";
    const auto before = Files();
    EXPECT_NE(Run(c.args, c.prefix), 0) << c.what;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << c.what << ": " << stderr_;
    EXPECT_EQ(stderr_.find("bramblix-picture: "), 0u) << c.what << ": " << stderr_;
    EXPECT_NE(stderr_.find(c.named), std::string::npos) << c.what << ": " << stderr_;
    EXPECT_EQ(stdout_, "") << c.what;
    EXPECT_EQ(Files(), before) << c.what;  // no temporary file left, nothing new
    EXPECT_TRUE(fs::is_empty(dir_ / "adir")) << c.what;
    std::ifstream old(dir_ / "out.bmp");
    std::string kept;
    std::getline(old, kept);
    EXPECT_EQ(kept, "older picture") << c.what;
    std::printf("%s: %s", c.what, stderr_.c_str());
  }
  EXPECT_EQ(ReadBytes(dir_ / "self.bmp"), self);
  EXPECT_TRUE(fs::is_symlink(dir_ / "null.bmp"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo.bmp"));
}

// A PNG or JPEG cut off anywhere past its header is refused as cut short (the decoder would show
// the missing part grey and report success); the whole file converts.
TEST_F(PictureTool, ACutOffImageIsSaidToBeCutShort) {
  for (const Kind kind : {Kind::kPng, Kind::kJpeg}) {
    const char* name = kind == Kind::kPng ? "whole.png" : "whole.jpg";
    WriteImage(dir_ / name, kind, Gradient, 320, 240);
    const auto whole = ReadBytes(dir_ / name);
    ASSERT_EQ(Run(std::string(name) + " out.bmp"), 0) << stderr_;
    for (const std::size_t size : {whole.size() - 1, whole.size() - 2, whole.size() - 12,
                                   whole.size() * 9 / 10, whole.size() / 2, std::size_t{400}}) {
      std::ofstream(dir_ / "cut", std::ios::binary)
          .write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(size));
      EXPECT_EQ(Run("cut cut.bmp"), 1) << name << " cut at " << size;
      EXPECT_EQ(stderr_,
                "bramblix-picture: cut is cut short: the file ends before its image does; "
                "copy it again\n")
          << name << " cut at " << size;
      EXPECT_FALSE(fs::exists(dir_ / "cut.bmp"));
    }
  }
}

}  // namespace
