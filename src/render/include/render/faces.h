// Faces before and after projection, the rotation angles and the perspective projection.
#pragma once

#include <cstdint>

#include "render/build_constants.h"

namespace Renderer {

struct TVertex {
  std::int16_t x, y, z;
};

// One face in model space; V0..V3 go around the quadrilateral in order. The record keeps one
// more vertex slot in front of them that nothing reads or writes.
struct TModelQuad {
  TVertex spare;
  TVertex v[4];
};

// One face after projection.
struct TScreenQuad {
  std::int16_t screenX[4];
  std::int16_t screenY[4];
  std::int16_t used;  // selection mark of the depth ordering
  std::int16_t meanDepth;
  std::int16_t vertexDepth[4];  // rotated z; larger is farther from the viewer
};

// Face tables, numbered from 1 (entry 0 is never used).
extern TModelQuad ModelQuad[kFaceCapacity + 1];
extern TScreenQuad ScreenQuad[kFaceCapacity + 1];

// Added to a rotated depth before the perspective division.
extern std::uint16_t ViewDistance;

// The three rotation angles, kept in 0..kTableSize - 1.
extern std::int16_t AngleX, AngleY, AngleZ;

// Advances the angles by dx, dy, dz, wrapping into 0..kTableSize - 1 (negative steps too).
void StepAngles(std::int16_t dx, std::int16_t dy, std::int16_t dz);

// Rotates the point (x, y, z) about the x axis by a1, the y axis by a2 and the z axis by a3,
// in 16-bit arithmetic. The angles are indices 0..kTableSize - 1 (others are reduced into
// that range rather than read past the tables).
void RotatePoint(std::int16_t a1, std::int16_t a2, std::int16_t a3, std::int16_t x, std::int16_t y,
                 std::int16_t z, std::int16_t& ox, std::int16_t& oy, std::int16_t& oz);

// Rotates face k's four vertices by a1, a2, a3 and projects them: fills screenX, screenY,
// vertexDepth and meanDepth of ScreenQuad[k] (k in 1..kFaceCapacity; any other k fills
// nothing).
void ProjectQuad(std::int16_t k, std::int16_t a1, std::int16_t a2, std::int16_t a3, std::int16_t x0,
                 std::int16_t y0, std::int16_t z0, std::int16_t x1, std::int16_t y1,
                 std::int16_t z1, std::int16_t x2, std::int16_t y2, std::int16_t z2,
                 std::int16_t x3, std::int16_t y3, std::int16_t z3);

// Faces 1..count of ModelQuad (those past kFaceCapacity are not there) projected at a1, a2, a3,
// each exactly as ProjectQuad projects it; a vertex that several faces share is rotated and
// divided once.
void ProjectFaces(std::int16_t count, std::int16_t a1, std::int16_t a2, std::int16_t a3);

}  // namespace Renderer
