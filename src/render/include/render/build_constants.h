// The constants each torus program builds the renderer with (set per library target).
#pragma once

#include <cstdint>

#if !defined(RENDER_TABLE_SIZE) || !defined(RENDER_FACE_CAPACITY)
#error "link render512 or render256: they set RENDER_TABLE_SIZE and RENDER_FACE_CAPACITY"
#endif

namespace Renderer {

// Entries in each trig table; angle indices run 0..kTableSize - 1.
inline constexpr int kTableSize = RENDER_TABLE_SIZE;
inline constexpr std::int16_t kAngleMask = kTableSize - 1;
// Entries of the ModelQuad and ScreenQuad tables and of DrawOrder (numbered from 1).
inline constexpr int kFaceCapacity = RENDER_FACE_CAPACITY;

static_assert((kTableSize & (kTableSize - 1)) == 0, "the angle mask needs a power of two");
static_assert(kFaceCapacity <= 255, "face numbers are 8-bit");

}  // namespace Renderer
