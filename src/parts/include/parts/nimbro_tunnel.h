// NIMBRO: a flight down a textured tunnel whose mouth wanders over the screen. Each new order
// of the song paints the walls in new colours and turns the spin round; each beat flashes them.
#pragma once

#include <cstdint>
#include <vector>

#include "parts/effect.h"

namespace parts {

class NimbroTunnel : public Effect {
 public:
  NimbroTunnel();
  void Draw(const SongMoment& song, std::uint8_t* screen) override;

 private:
  // For each point of a window twice the screen's size around the tunnel's axis: the angle
  // round it, the depth along it and how much light reaches it.
  struct Lookup {
    std::uint8_t angle, depth, light, unused;
  };
  std::vector<Lookup> lookup_;
  std::vector<std::uint8_t> texture_;  // 256 x 256 shades 0..63, tiling both ways
  ClockStep clock_;
  int spin_ = 0;
  int travel_ = 0;
};

}  // namespace parts
