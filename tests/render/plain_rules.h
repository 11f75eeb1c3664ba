// The renderer's rules done the plain way, for checking the fast paths against: projection
// with true divisions, ordering by n selection passes, and fillers that step every edge, shade
// and pixel one at a time into a 64 KiB segment. Only the sine tables are the module's.
#pragma once

#include <cstdint>
#include <vector>

#include "render/faces.h"
#include "render/trig_tables.h"

namespace plain {

inline std::int16_t Low16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

// floor(w / 256) of the 16-bit value of a * p - b * q (or + when sum).
inline std::int16_t R(std::int16_t a, std::int16_t p, std::int16_t b, std::int16_t q, bool sum) {
  const int ap = Low16(a * p), bq = Low16(b * q);
  const int w = Low16(sum ? ap + bq : ap - bq);
  return static_cast<std::int16_t>(w >= 0 ? w / 256 : -((-w + 255) / 256));
}

struct Projected {
  std::int16_t x[4], y[4], depth[4], mean;
};

inline Projected Project(int a1, int a2, int a3, const Renderer::TVertex (&v)[4]) {
  using Renderer::CosTable;
  using Renderer::SinTable;
  const std::int16_t s1 = SinTable[a1], c1 = CosTable[a1], s2 = SinTable[a2], c2 = CosTable[a2],
                     s3 = SinTable[a3], c3 = CosTable[a3];
  Projected p{};
  int sum = 0;
  for (int i = 0; i < 4; ++i) {
    const std::int16_t x = v[i].x, y = v[i].y, z = v[i].z;
    const std::int16_t y1 = R(y, c1, z, s1, false), z1 = R(y, s1, z, c1, true);
    const std::int16_t x2 = R(x, c2, z1, s2, false), z2 = R(x, s2, z1, c2, true);
    const std::int16_t x3 = R(x2, c3, y1, s3, false), y3 = R(x2, s3, y1, c3, true);
    const std::int32_t q = z2 + 170;
    p.x[i] = Low16(x3 * 128 / q + 160);
    p.y[i] = Low16(y3 * 128 / q + 100);
    p.depth[i] = z2;
    sum = Low16(sum + z2);
  }
  p.mean = static_cast<std::int16_t>(sum / 4);
  return p;
}

// Face numbers 1..n, greatest mean first, by n passes that each take the first unused face of
// the greatest mean.
inline std::vector<int> Order(const std::vector<std::int16_t>& mean) {
  const int n = static_cast<int>(mean.size()) - 1;  // mean[1..n]
  std::vector<bool> used(n + 1, false);
  std::vector<int> order;
  for (int pass = 0; pass < n; ++pass) {
    int best = 0;
    for (int i = 1; i <= n; ++i) {
      if (!used[i] && (best == 0 || mean[i] > mean[best])) best = i;
    }
    used[best] = true;
    order.push_back(best);
  }
  return order;
}

struct Point {
  int x, y, s;
};

// Sort by row (2-3, 1-2, 2-3, only on a strictly greater row), then a flat top gains a row
// above and a flat bottom a row below.
inline void SortAndAdjust(Point& a, Point& b, Point& c) {
  auto swap_if = [](Point& p, Point& q) {
    if (p.y > q.y) {
      const Point t = p;
      p = q;
      q = t;
    }
  };
  swap_if(b, c);
  swap_if(a, b);
  swap_if(b, c);
  if (a.y == b.y) --a.y;
  if (b.y == c.y) ++c.y;
}

inline std::int32_t Div(std::int64_t difference, std::int32_t rows) {
  return static_cast<std::int32_t>(static_cast<std::int32_t>(difference * 65536) / rows);
}

inline int Floor16(std::int32_t v) {
  return Low16(v >= 0 ? v / 65536 : -((-static_cast<std::int64_t>(v) + 65535) / 65536));
}

// Both fillers at once: the flat one when gouraud is false (then every point carries the
// colour as its shade).
inline void Fill(std::uint8_t* segment, Point a, Point b, Point c, bool gouraud) {
  SortAndAdjust(a, b, c);
  const std::int32_t m12 = Div(b.x - a.x, b.y - a.y), m23 = Div(c.x - b.x, c.y - b.y),
                     m13 = Div(c.x - a.x, c.y - a.y);
  const std::int32_t g12 = Div(b.s - a.s, b.y - a.y + 1), g13 = Div(c.s - a.s, c.y - a.y + 1),
                     g23 = Div(c.s - b.s, c.y - b.y + 1);
  std::uint32_t L = static_cast<std::uint32_t>(a.x) << 16, S = L;
  std::uint32_t LS = static_cast<std::uint32_t>(a.s) << 16, SS = LS;
  std::vector<std::int32_t> l, s, ls, ss;
  for (int e = 0; e < c.y - a.y; ++e) {
    const bool upper = e < b.y - a.y;
    L += static_cast<std::uint32_t>(m13);
    S += static_cast<std::uint32_t>(upper ? m12 : m23);
    LS += static_cast<std::uint32_t>(g13);
    SS += static_cast<std::uint32_t>(upper ? g12 : g23);
    l.push_back(static_cast<std::int32_t>(L));
    s.push_back(static_cast<std::int32_t>(S));
    ls.push_back(static_cast<std::int32_t>(LS));
    ss.push_back(static_cast<std::int32_t>(SS));
  }
  std::uint16_t row = static_cast<std::uint16_t>(a.y * 320);
  for (std::size_t e = 0; e < l.size(); ++e, row = static_cast<std::uint16_t>(row + 320)) {
    int left = Floor16(l[e]), right = Floor16(s[e]);
    if (left > right) {
      const int t = left;
      left = right;
      right = t;
    }
    std::int16_t v = static_cast<std::int16_t>(Floor16(ls[e]));
    const std::int16_t t = static_cast<std::int16_t>(Floor16(ss[e]));
    for (int col = left; col <= right; ++col) {
      std::uint8_t pixel = static_cast<std::uint8_t>(a.s);
      if (gouraud) {
        v = Low16(v < t ? v + 1 : v - 1);
        pixel = static_cast<std::uint8_t>(v);
      }
      segment[static_cast<std::uint16_t>(row + col)] = pixel;
    }
  }
}

inline int TorusShade(std::int16_t d) {
  return 63 - Low16(Low16(d + 100) * 63) / 200;
}
inline int RingColour(std::int16_t d) {
  return 127 - Low16(Low16(d + 100) * 63) / 200;
}

}  // namespace plain
