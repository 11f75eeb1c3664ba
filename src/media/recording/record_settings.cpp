// Reading the recording settings a user types (in a file of its own, without FFmpeg: the
// browser build reads the same command line).
#include <charconv>
#include <numeric>

#include "recording/recorder.h"

namespace recording {

namespace {

bool parse_int(std::string_view text, std::int64_t& value) {
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && rest == end;
}

}  // namespace

std::optional<FrameRate> parse_frame_rate(std::string_view text) {
  if (text == "display") return kDisplayFrameRate;
  std::int64_t num = 0;
  std::int64_t den = 1;
  const auto slash = text.find('/');
  if (!parse_int(text.substr(0, slash), num)) return std::nullopt;
  if (slash != std::string_view::npos && !parse_int(text.substr(slash + 1), den)) {
    return std::nullopt;
  }
  // Up to 1000 frames a second, in terms small enough for exact frame times.
  if (num <= 0 || den <= 0 || num > 1'000'000 || den > 1'000'000 || num > 1000 * den) {
    return std::nullopt;
  }
  const std::int64_t common = std::gcd(num, den);
  return FrameRate{num / common, den / common};
}

bool parse_frame_size(std::string_view text, int& width, int& height) {
  const auto x = text.find('x');
  std::int64_t w = 0;
  std::int64_t h = 0;
  if (x == std::string_view::npos || !parse_int(text.substr(0, x), w) ||
      !parse_int(text.substr(x + 1), h)) {
    return false;
  }
  // yuv420p halves both directions, so both must be even; at most what a 4K screen shows.
  if (w < 320 || w > 3840 || h < 200 || h > 2160 || w % 2 != 0 || h % 2 != 0) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace recording
