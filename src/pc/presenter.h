// The window that shows the machine's screen: SDL2, the 4:3 shape a VGA monitor gave
// 320 x 200, sharp pixels, full screen on Alt+Enter or F11, a PNG screenshot on F12.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pc {

// What the display shows in one frame: the mode 13h screen and the DAC, or nothing (text mode).
struct ScreenImage {
  bool graphics = false;                    // mode 13h; otherwise the window shows black
  std::array<std::uint8_t, 64000> pixels{};  // colour indices, row 0 at the top
  std::array<std::uint8_t, 768> dac{};       // 6-bit red, green, blue per entry
};

// What the user did in the window since the last poll.
struct PresenterInput {
  bool quit = false;      // window closed or Esc pressed: switch the machine off
  int keys_pressed = 0;   // other keys pressed (they go to the programs' keyboard)
};

class Presenter {
 public:
  // Opens the window (1280 x 960 by default, resizable). Returns nullptr, with the reason in
  // `why`, when there is no display to open it on.
  static std::unique_ptr<Presenter> open(const std::string& title, std::string& why);
  virtual ~Presenter() = default;

  // Shows the image (letterboxed 4:3: nearest-neighbour up to the largest whole factor, then a
  // smooth scale to the final size). Does not wait for the host's vertical sync.
  virtual void show(const ScreenImage& image) = 0;
  // Handles the window's events: Alt+Enter and F11 toggle full screen, F12 writes
  // "bramblix-NNNN.png" (the last image shown, 320 x 200 indexed) into the current directory.
  virtual PresenterInput poll() = 0;
};

}  // namespace pc
