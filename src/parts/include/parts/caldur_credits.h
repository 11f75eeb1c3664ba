// CALDUR: begins on the screen the picture fade leaves (its thin frame on black, its last
// palette loaded), opens that frame out to the whole screen, and shows the credits and the
// greetings there, a page for each order of the song, on a panel over a moving backdrop that
// takes new colours each order and lights up on each beat; at its end everything fades to
// black.
#pragma once

#include <array>
#include <cstdint>

#include "parts/caldur_backdrop.h"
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
  Palette ColoursFor(const SongMoment& song) const;
  std::array<std::uint8_t, kScreenBytes> start_{};  // the screen as the part found it
  Palette found_{};                                 // and the palette
  CaldurBackdrop backdrop_;
};

}  // namespace parts
