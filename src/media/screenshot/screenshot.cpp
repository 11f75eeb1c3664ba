/*
 * Saves one palette picture as two PNG files with the same number: an enlarged RGB copy, and the
 * raw indices with their palette. The work is in write_screenshot_pair_into, which makes the
 * folder, picks the number, converts the DAC's colours and writes the enlarged file before the raw
 * one. If a step fails, the caller gets no pair and finds the reason in why.
 */
#include "screenshot/screenshot.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "png/png_image.h"

namespace screenshot {
namespace {

// The DAC's 6-bit values as 8-bit ones, the way the display converts them.
std::uint8_t to_8bit(std::uint8_t v) {
  // Repeating the top two bits at the bottom reaches the full range: 63 gives 252 | 3 = 255 and 32
  // gives 128 | 2 = 130. A plain shift would stop at 252.
  v &= 63;
  return static_cast<std::uint8_t>(v << 2 | v >> 4);
}

// "bramblix-0042.png" or "bramblix-0042-320x200.png" gives 42; anything else 0.
int pair_number(const std::string& name) {
  constexpr std::string_view kPrefix = "bramblix-";
  if (name.rfind(kPrefix, 0) != 0) return 0;
  int n = 0;
  const char* first = name.data() + kPrefix.size();
  const auto [end, ec] = std::from_chars(first, name.data() + name.size(), n);
  // For a name that ends in digits, end points at the string's closing null, which may be read and
  // fails both character tests.
  if (ec != std::errc{} || end == first || (*end != '.' && *end != '-')) return 0;
  return n;
}

int next_pair_number(const std::filesystem::path& folder) {
  int highest = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    highest = std::max(highest, pair_number(entry.path().filename().string()));
  }
  // Gaps are not refilled: with 1, 2 and 5 present the next is 6. An empty folder gives 1.
  return highest + 1;
}

}  // namespace

std::vector<std::uint8_t> scale_picture(const std::uint8_t* pixels,
                                        const std::array<std::uint8_t, 768>& dac, int scale_x,
                                        int scale_y) {
  const int width = kPictureWidth * scale_x;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * kPictureHeight * scale_y * 3);
  std::uint8_t* out = rgb.data();
  for (int y = 0; y < kPictureHeight; ++y) {
    std::uint8_t* row = out;
    for (int x = 0; x < kPictureWidth; ++x) {
      const int index = pixels[y * kPictureWidth + x];
      for (int i = 0; i < scale_x; ++i) {
        *out++ = to_8bit(dac[3 * index]);
        *out++ = to_8bit(dac[3 * index + 1]);
        *out++ = to_8bit(dac[3 * index + 2]);
      }
    }
    // The other rows of the block repeat the first.
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 3;
    // Once the first row is filled, out stands at the start of the next, so each copy lands
    // directly below the last. With scale_y 1 nothing is copied.
    for (int i = 1; i < scale_y; ++i, out += row_bytes) std::copy(row, row + row_bytes, out);
  }
  return rgb;
}

std::string describe(const ScreenshotPair& pair, const std::filesystem::path& show_dir) {
  // From the show folder when the pair is inside it, else the whole path.
  const auto shown = [&](const std::filesystem::path& p) {
    const std::filesystem::path relative = p.lexically_relative(show_dir);
    // The relative path is empty when none can be formed, for instance between an absolute and a
    // relative path.
    return relative.empty() || *relative.begin() == ".." ? p.string() : relative.string();
  };
  return shown(pair.scaled) + " (" + std::to_string(pair.width) + " x " +
         std::to_string(pair.height) + ") and " + shown(pair.raw);
}

std::optional<ScreenshotPair> write_screenshot_pair(const std::filesystem::path& show_dir,
                                                    const std::uint8_t* pixels,
                                                    const std::array<std::uint8_t, 768>& dac,
                                                    std::string& why) {
  return write_screenshot_pair_into(show_dir / kCapturesFolder, pixels, dac, why);
}

std::optional<ScreenshotPair> write_screenshot_pair_into(const std::filesystem::path& folder,
                                                         const std::uint8_t* pixels,
                                                         const std::array<std::uint8_t, 768>& dac,
                                                         std::string& why) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    why = "cannot make the folder " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  // The longest name, with ten digits and the -320x200.png ending, takes 31 characters and a null.
  char name[40];
  const int number = next_pair_number(folder);
  ScreenshotPair pair;
  std::snprintf(name, sizeof name, "bramblix-%04d.png", number);
  pair.scaled = folder / name;
  std::snprintf(name, sizeof name, "bramblix-%04d-320x200.png", number);
  pair.raw = folder / name;
  pair.width = kPictureWidth * kScaleX;
  pair.height = kPictureHeight * kScaleY;

  std::array<std::uint8_t, 768> palette;
  for (int i = 0; i < 768; ++i) palette[i] = to_8bit(dac[i]);
  const std::vector<std::uint8_t> scaled = scale_picture(pixels, dac, kScaleX, kScaleY);
  if (!png::write_rgb(pair.scaled, scaled.data(), pair.width, pair.height, png::Purpose::kKeep,
                      why)) {
    return std::nullopt;
  }
  if (!png::write_indexed(pair.raw, pixels, kPictureWidth, kPictureHeight, palette,
                          png::Purpose::kKeep, why)) {
    // The outcome of the removal is ignored, so why still tells of the failed raw write.
    std::filesystem::remove(pair.scaled, ec);  // a pair or nothing
    return std::nullopt;
  }
  return pair;
}

}  // namespace screenshot
