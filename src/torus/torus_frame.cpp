#include "torus/torus_frame.h"

#include <cstdio>

#include "pc/dos.h"
#include "pc/fixed_width.h"
#include "render/render.h"

namespace TorusFrame {

pc::FarPtr FrameBuffer;

void LoadTorusPalette() {
  for (std::int16_t i = 0; i < 64; ++i) {
    Renderer::SetDacColor(i, pc::div16(pc::mul16(i, 56), 64), pc::div16(pc::mul16(i, 33), 64),
                          pc::div16(pc::mul16(i, 23), 64));
  }
  for (std::int16_t i = 0; i < 64; ++i) {
    const auto grey = static_cast<std::uint16_t>(pc::add16(pc::div16(i, 2), 31));
    Renderer::SetDacColor(pc::add16(64, i), grey, grey, grey);
  }
}

void AllocateFrameBuffer() {
  FrameBuffer = pc::farmalloc(kFrameBufferBytes);
  if (FrameBuffer.is_null()) {
    std::fputs("Runtime error 203: heap overflow (no room for the 64000-byte frame buffer)\n",
               stderr);
    pc::dos::exit_program(203);
  }
}

void FreeFrameBuffer() {
  pc::farfree(FrameBuffer);
}

namespace {
constexpr std::int16_t DepthStep(std::int16_t depth) {
  return pc::div16(pc::mul16(pc::add16(depth, 100), 63), 200);
}

// The torus shade of every depth a rotated vertex can have (-128..127), looked up four times
// a face.
struct TTorusShades {
  std::int16_t shade[256];
  constexpr TTorusShades() : shade() {
    for (int d = -128; d <= 127; ++d) {
      shade[d + 128] = pc::sub16(63, DepthStep(static_cast<std::int16_t>(d)));
    }
  }
};
constexpr TTorusShades kTorusShades{};

std::int16_t FaceShade(std::int16_t depth) {
  if (depth < -128 || depth > 127) return TorusShade(depth);
  return kTorusShades.shade[depth + 128];
}
}  // namespace

std::int16_t TorusShade(std::int16_t depth) {
  return pc::sub16(63, DepthStep(depth));
}
std::int16_t RingColour(std::int16_t depth) {
  return pc::sub16(127, DepthStep(depth));
}

void ClearProjectAndSort(std::int16_t count) {
  pc::block_fill(FrameBuffer, 0, kFrameBufferBytes);
  Renderer::ProjectFaces(count, Renderer::AngleX, Renderer::AngleY, Renderer::AngleZ);
  Renderer::SortFaces(static_cast<std::uint16_t>(count));
}

void DrawTorusFace(std::uint8_t f) {
  const Renderer::TScreenQuad& q = Renderer::ScreenQuad[f];
  const std::int16_t s0 = FaceShade(q.vertexDepth[0]);
  const std::int16_t s1 = FaceShade(q.vertexDepth[1]);
  const std::int16_t s2 = FaceShade(q.vertexDepth[2]);
  const std::int16_t s3 = FaceShade(q.vertexDepth[3]);
  Renderer::FillGouraudTriangle(FrameBuffer.seg, q.screenX[0], q.screenY[0], q.screenX[1],
                                q.screenY[1], q.screenX[2], q.screenY[2], s0, s1, s2);
  Renderer::FillGouraudTriangle(FrameBuffer.seg, q.screenX[0], q.screenY[0], q.screenX[3],
                                q.screenY[3], q.screenX[2], q.screenY[2], s0, s3, s2);
}

void DrawFlatFace(std::uint8_t f, std::int16_t c1, std::int16_t c2) {
  const Renderer::TScreenQuad& q = Renderer::ScreenQuad[f];
  Renderer::FillFlatTriangle(FrameBuffer.seg, q.screenX[0], q.screenY[0], q.screenX[1],
                             q.screenY[1], q.screenX[2], q.screenY[2], c1);
  Renderer::FillFlatTriangle(FrameBuffer.seg, q.screenX[0], q.screenY[0], q.screenX[3],
                             q.screenY[3], q.screenX[2], q.screenY[2], c2);
}

void ShowFrame() {
  pc::block_copy(pc::kVideoMemory, FrameBuffer, kFrameBufferBytes);
}

}  // namespace TorusFrame
