// QUELLAN: a plasma of four interfering waves, its colours flowing round a cyclic palette. Each
// new order of the song brings a new set of colours; each beat speeds up the flow for a moment.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "parts/effect.h"

namespace parts {

class QuellanPlasma : public Effect {
 public:
  QuellanPlasma();
  void Draw(const SongMoment& song, std::uint8_t* screen) override;

  static constexpr int kSchemes = 4;

 private:
  std::vector<std::uint8_t> radius_;  // distance from the centre of a window twice the screen
  std::array<Palette, kSchemes> schemes_{};
  ClockStep clock_;
  int flow_ = 0;
};

}  // namespace parts
