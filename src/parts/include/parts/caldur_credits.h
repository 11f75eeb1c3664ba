// CALDUR: continues from the screen the picture fade leaves (its thin frame on black, its last
// palette loaded) with credits and greetings inside the frame, a page for each order of the
// song, the frame lighting up as each new page rises; at its end everything fades to black.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "parts/effect.h"

namespace parts {

// The picture fade's frame: its corners and colour.
inline constexpr int kFrameLeft = 108, kFrameTop = 48, kFrameRight = 212, kFrameBottom = 151;
inline constexpr std::uint8_t kFrameColour = 192;

// The palette the picture fade leaves loaded: its frame palette at the last level it reaches.
Palette FadeFramePalette();

class CaldurCredits : public Effect {
 public:
  CaldurCredits();
  void Begin(const std::uint8_t* screen) override;
  void MakeStartScreen(std::uint8_t* screen) override;
  void Draw(const SongMoment& song, std::uint8_t* screen) override;

 private:
  void DrawPage(int page, int offset, int clock, std::uint8_t* screen) const;
  std::array<std::uint8_t, kScreenBytes> start_{};  // the screen as the part found it
  struct Mote {
    int x, y, speed;
  };
  std::vector<Mote> motes_;
};

}  // namespace parts
