// A whole torus frame drawn by the plain rules into a segment of its own, from the face table
// and the current angles: project every face, order them by selection, fill each face as two
// triangles by its class. Debris colours are drawn from pc::Random like the program draws them.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "pc/random.h"
#include "plain_rules.h"
#include "render/faces.h"

namespace torus_test {

// Faces 1..last_torus are Gouraud, up to last_ring flat by mean depth, the rest debris.
inline std::vector<std::uint8_t> PlainFrame(int face_count, int last_torus, int last_ring) {
  std::vector<std::uint8_t> segment(0x10000, 0);
  std::vector<plain::Projected> faces(face_count + 1);
  std::vector<std::int16_t> mean(face_count + 1);
  for (int k = 1; k <= face_count; ++k) {
    faces[k] = plain::Project(Renderer::AngleX, Renderer::AngleY, Renderer::AngleZ,
                              Renderer::ModelQuad[k].v);
    mean[k] = faces[k].mean;
  }
  for (int f : plain::Order(mean)) {
    const plain::Projected& q = faces[f];
    auto point = [&](int i, int s) { return plain::Point{q.x[i], q.y[i], s}; };
    if (f <= last_torus) {
      int s[4];
      for (int i = 0; i < 4; ++i) s[i] = plain::TorusShade(q.depth[i]);
      plain::Fill(segment.data(), point(0, s[0]), point(1, s[1]), point(2, s[2]), true);
      plain::Fill(segment.data(), point(0, s[0]), point(3, s[3]), point(2, s[2]), true);
      continue;
    }
    int c1, c2;
    if (f <= last_ring) {
      c1 = c2 = plain::RingColour(q.mean);
    } else {
      c1 = 128 + (pc::Random(static_cast<std::uint16_t>(face_count)) & 63);
      c2 = c1 + 1;
    }
    plain::Fill(segment.data(), point(0, c1), point(1, c1), point(2, c1), false);
    plain::Fill(segment.data(), point(0, c2), point(3, c2), point(2, c2), false);
  }
  segment.resize(64000);
  return segment;
}

}  // namespace torus_test
