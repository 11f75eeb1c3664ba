#include "torus/torus_frame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/dos.h"
#include "pc/fixed_width.h"
#include "render/render.h"

namespace TorusFrame {

pc::FarPtr FrameBuffer;

namespace {
constexpr std::int32_t kRowBytes = 320;
constexpr std::int32_t kRows = 200;

// Rows DrawnFirst .. DrawnEnd - 1 of FrameBuffer may hold what the last frame drew; every other
// byte is 0.
std::int32_t DrawnFirst = 0;
std::int32_t DrawnEnd = kRows;

// A triangle whose points lie in columns 1..319 and rows 1..199 writes only the rows from one
// above its top point down to its bottom point, in columns 0..319 (an edge's position falls
// at most one column short of its points), so nothing it writes wraps into another row. Notes
// the rows that faces 1..count will draw this way; any point elsewhere marks the whole buffer.
void NoteRowsToDraw(std::int16_t count) {
  using TWords8 = std::int16_t __attribute__((vector_size(16)));
  TWords8 low = {320, 320, 320, 320, 200, 200, 200, 200};
  TWords8 high = {0, 0, 0, 0, 0, 0, 0, 0};
  for (std::int16_t k = 1; k <= count; ++k) {
    // screenX[0..3] and screenY[0..3] lie side by side.
    TWords8 points;
    std::memcpy(&points, Renderer::ScreenQuad[k].screenX, sizeof points);
    low = points < low ? points : low;
    high = points > high ? points : high;
  }
  std::int32_t x_min = low[0], x_max = high[0], y_min = low[4], y_max = high[4];
  for (int i = 1; i < 4; ++i) {
    x_min = std::min<std::int32_t>(x_min, low[i]);
    x_max = std::max<std::int32_t>(x_max, high[i]);
    y_min = std::min<std::int32_t>(y_min, low[4 + i]);
    y_max = std::max<std::int32_t>(y_max, high[4 + i]);
  }
  if (count < 1 || x_min < 1 || x_max > 319 || y_min < 1 || y_max > 199) {
    MarkWholeFrameDrawn();
    return;
  }
  DrawnFirst = y_min - 1;
  DrawnEnd = y_max + 1;
}
}  // namespace

void MarkWholeFrameDrawn() {
  DrawnFirst = 0;
  DrawnEnd = kRows;
}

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
  MarkWholeFrameDrawn();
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
  // Only the rows the last frame drew need clearing: the buffer ends up all 0 either way.
  pc::block_fill(FrameBuffer + DrawnFirst * kRowBytes, 0,
                 static_cast<std::uint32_t>((DrawnEnd - DrawnFirst) * kRowBytes));
  Renderer::ProjectFaces(count, Renderer::AngleX, Renderer::AngleY, Renderer::AngleZ);
  Renderer::SortFaces(static_cast<std::uint16_t>(count));
  NoteRowsToDraw(count);
}

void DrawTorusFace(std::uint8_t f) {
  const Renderer::TScreenQuad& q = Renderer::ScreenQuad[f];
  const std::int16_t shade[4] = {FaceShade(q.vertexDepth[0]), FaceShade(q.vertexDepth[1]),
                                 FaceShade(q.vertexDepth[2]), FaceShade(q.vertexDepth[3])};
  Renderer::FillGouraudQuad(FrameBuffer.seg, q.screenX, q.screenY, shade);
}

void DrawFlatFace(std::uint8_t f, std::int16_t c1, std::int16_t c2) {
  const Renderer::TScreenQuad& q = Renderer::ScreenQuad[f];
  Renderer::FillFlatQuad(FrameBuffer.seg, q.screenX, q.screenY, c1, c2);
}

void ShowFrame() {
  pc::block_copy(pc::kVideoMemory, FrameBuffer, kFrameBufferBytes);
}

}  // namespace TorusFrame
