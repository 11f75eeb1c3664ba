// Painter's order: face numbers farthest first, by mean depth.
#pragma once

#include <cstdint>

#include "render/build_constants.h"

namespace Renderer {

// Face numbers in drawing order, numbered from 1 (entry 0 is never used).
extern std::uint8_t DrawOrder[kFaceCapacity + 1];

// Fills DrawOrder[1..n] with faces 1..n, greatest meanDepth first; faces of equal depth in
// ascending face number. Only the low 8 bits of n count, and no more faces than the table
// holds. Marks every face 1..n used.
void SortFaces(std::uint16_t n);

// The face among 1..n not yet used with the greatest meanDepth (the lowest number among
// equals), marked used. Clearing the marks of 1..n and calling it n times is the ordering's
// rule; SortFaces gives exactly the same DrawOrder and marks in fewer steps.
std::uint8_t PickFarthest(std::uint8_t n);

}  // namespace Renderer
