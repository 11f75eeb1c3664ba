// Where each of our parts ends in the song. The show holds "presents" until order 4, "munch!"
// until 11 and "the end" until 25, and the torus runs until 13; these ends give every part and
// every picture between them its share of the default song (an order lasts 7.68 s, but the
// torus's two, 11 and 12, last twice that: they take the song's half-time section).
#pragma once

#include "parts/song_moment.h"

namespace parts {

inline constexpr SongPosition kAstrellEnd{2, 0};  // stars and title through the intro's first half
inline constexpr SongPosition kNimbroEnd{6, 32};  // the tunnel for the theme's first 2.5 orders
inline constexpr SongPosition kQuellanEnd{9, 0};  // the plasma for the next 2.5
inline constexpr SongPosition kCaldurEnd{23, 0};  // credits through the breakdown and reprise

}  // namespace parts
