// Scan-line triangle fillers into a 320 x 200 buffer that starts at offset 0 of a segment.
// Positions and shades step along the edges in 16.16 fixed point; nothing is clipped, but every
// write goes through a 16-bit offset inside the target segment, so no point can reach past it.
#pragma once

#include <cstdint>

namespace Renderer {

// A triangle may span this many rows; rows past it are not drawn.
inline constexpr int kEdgeTableRows = 400;

// One row of a triangle: the long edge's value (top point to bottom point) and the short
// edges' value (top to middle, then middle to bottom), both 16.16.
struct TEdgePair {
  std::int32_t longEdge;
  std::int32_t shortEdge;
};

extern TEdgePair FlatEdgeTable[kEdgeTableRows];
extern TEdgePair GouraudEdgeTable[kEdgeTableRows];
extern TEdgePair GouraudShadeTable[kEdgeTableRows];

// One colour (its low 8 bits); the points in any order.
void FillFlatTriangle(std::uint16_t target, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                      std::int16_t y2, std::int16_t x3, std::int16_t y3, std::int16_t colour);

// Shades s1, s2, s3 belong to points 1, 2, 3. Across a row the shade starts from the long
// edge's and moves one palette step per pixel toward the short edge's.
void FillGouraudTriangle(std::uint16_t target, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                         std::int16_t y2, std::int16_t x3, std::int16_t y3, std::int16_t s1,
                         std::int16_t s2, std::int16_t s3);

// A four-cornered face as two flat triangles, corners 0, 1, 2 in colour c1 and then 0, 3, 2 in
// colour c2: the same bytes and table entries as those two FillFlatTriangle calls, the second
// triangle set up while the first is drawn.
void FillFlatQuad(std::uint16_t target, const std::int16_t (&x)[4], const std::int16_t (&y)[4],
                  std::int16_t c1, std::int16_t c2);

// A four-cornered face as two Gouraud triangles, corners 0, 1, 2 and then 0, 3, 2, with
// shade[i] at corner i: the same bytes and table entries as those two FillGouraudTriangle calls.
// Both triangles are set up before either is drawn, so that the second's set-up overlaps the
// first's rows.
void FillGouraudQuad(std::uint16_t target, const std::int16_t (&x)[4], const std::int16_t (&y)[4],
                     const std::int16_t (&shade)[4]);

}  // namespace Renderer
