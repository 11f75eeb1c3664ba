#include "pc/fixed_width.h"
#include "pc/random.h"
#include "render/faces.h"
#include "torus/scene.h"

namespace TorusScene {

namespace {

std::int16_t Jitter(std::uint16_t range, std::int16_t half) {
  return pc::sub16(static_cast<std::int16_t>(pc::Random(range)), half);
}

}  // namespace

// Three small pieces around the centre of each ring face, and a 49th around the first piece.
// Each piece makes ten draws: the centre's x and z, then x and z of each vertex.
void BuildDebris() {
  for (int n = 0; n < kDebrisPieces; ++n) {
    const Renderer::TModelQuad& source = Renderer::ModelQuad[LastTorusFace + 1 + n / 3];
    std::int16_t sx = 0, sy = 0, sz = 0;
    for (const Renderer::TVertex& v : source.v) {
      sx = pc::add16(sx, v.x);
      sy = pc::add16(sy, v.y);
      sz = pc::add16(sz, v.z);
    }
    std::int16_t cx = pc::div16(sx, 4);
    const std::int16_t cy = pc::div16(sy, 4);
    std::int16_t cz = pc::div16(sz, 4);
    cx = pc::add16(cx, Jitter(32, 16));
    cz = pc::add16(cz, Jitter(32, 16));

    Renderer::TModelQuad& piece = Renderer::ModelQuad[FaceCount];
    for (Renderer::TVertex& v : piece.v) {
      v.x = pc::add16(cx, Jitter(10, 5));
      v.z = pc::add16(cz, Jitter(6, 3));
      v.y = pc::add16(cy, 3);
    }
    ++FaceCount;
  }
}

}  // namespace TorusScene
