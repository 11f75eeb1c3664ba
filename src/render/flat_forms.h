// The forms of FillFlatTriangle, which write the same bytes and table entries: a portable one
// and one for processors with AVX2 (x86-64 only; elsewhere it is the portable one).
// FillFlatTriangle is the one this processor runs.
#pragma once

#include <cstdint>

namespace Renderer {

void FillFlatTrianglePortable(std::uint16_t target, std::int16_t x1, std::int16_t y1,
                              std::int16_t x2, std::int16_t y2, std::int16_t x3, std::int16_t y3,
                              std::int16_t colour);
void FillFlatTriangleAvx2(std::uint16_t target, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                          std::int16_t y2, std::int16_t x3, std::int16_t y3, std::int16_t colour);

// The forms of FillFlatQuad: two portable triangles, and both triangles set up before either is
// walked (AVX2, x86-64 only; elsewhere the portable one).
void FillFlatQuadPortable(std::uint16_t target, const std::int16_t (&x)[4],
                          const std::int16_t (&y)[4], std::int16_t c1, std::int16_t c2);
void FillFlatQuadAvx2(std::uint16_t target, const std::int16_t (&x)[4], const std::int16_t (&y)[4],
                      std::int16_t c1, std::int16_t c2);

// Whether this processor runs FillFlatTriangleAvx2.
bool HasAvx2Fill();

}  // namespace Renderer
