// The F12 pair: the 320 x 200 picture scaled by whole factors to the 4:3 shape a VGA monitor gave
// it (5 x 6: 1600 x 1200, nearest neighbour), and the raw indexed picture beside it, written into
// a "captures" folder next to the show under names that never replace earlier ones.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace screenshot {

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 200;
// 320 * 5 : 200 * 6 is 4 : 3.
inline constexpr int kScaleX = 5;
inline constexpr int kScaleY = 6;
inline constexpr const char* kCapturesFolder = "captures";

// The picture (colour indices, row 0 first) in the DAC's colours, every pixel a block of
// scale_x x scale_y: 8-bit red, green, blue rows.
std::vector<std::uint8_t> scale_picture(const std::uint8_t* pixels,
                                        const std::array<std::uint8_t, 768>& dac, int scale_x,
                                        int scale_y);

struct ScreenshotPair {
  std::filesystem::path scaled;  // captures/bramblix-NNNN.png, 1600 x 1200
  std::filesystem::path raw;     // captures/bramblix-NNNN-320x200.png, indexed
  int width = 0;                 // of the scaled one
  int height = 0;
};

// What was written, for the terminal and the window's note, with paths from the show folder
// (whole paths for a pair outside it):
// "captures/bramblix-0001.png (1600 x 1200) and captures/bramblix-0001-320x200.png".
std::string describe(const ScreenshotPair& pair, const std::filesystem::path& show_dir);

// Writes the pair for the picture `pixels` (64000 indices) and `dac` (6-bit entries) into
// `show_dir`/captures (created when needed), numbered one past the highest pair already there.
// Empty, with a line's worth of reason in `why`, when it cannot.
std::optional<ScreenshotPair> write_screenshot_pair(const std::filesystem::path& show_dir,
                                                    const std::uint8_t* pixels,
                                                    const std::array<std::uint8_t, 768>& dac,
                                                    std::string& why);
// The same into `folder` itself (a configured screenshot folder), created when needed.
std::optional<ScreenshotPair> write_screenshot_pair_into(const std::filesystem::path& folder,
                                                         const std::uint8_t* pixels,
                                                         const std::array<std::uint8_t, 768>& dac,
                                                         std::string& why);

}  // namespace screenshot
