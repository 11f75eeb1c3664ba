// ASTRELL, the opening: a starfield comes out of the dark over a faint nebula, then the
// show's name gathers from flying particles and shines on the beat.
#pragma once

#include <array>
#include <vector>

#include "parts/art.h"
#include "parts/effect.h"

namespace parts {

class AstrellStars : public Effect {
 public:
  AstrellStars();
  void Draw(const SongMoment& song, std::uint8_t* screen) override;

  static constexpr int kStarCount = 700;

 private:
  struct Star {
    int x, y, z;
  };
  struct Particle {
    int from_x, from_y;  // where it starts, 8 bits of fraction
    int to_x, to_y;      // its place in the title, pixels
    int delay;           // frames after the title starts before it sets off
    int swirl;           // sideways swing of its path
  };
  void StepStars(int speed);
  void DrawStars(std::uint8_t* screen) const;
  void DrawTitle(int t, const SongMoment& song, std::uint8_t* screen) const;

  ClockStep clock_;
  Lcg random_{1991};
  std::vector<Star> stars_;
  std::vector<Particle> particles_;
  std::array<std::uint8_t, kScreenBytes> nebula_{};
  int title_top_ = 0;
  int title_height_ = 0;
  int title_left_ = 0;
  std::int64_t title_start_ = -1;  // the frame the title began to gather
};

}  // namespace parts
