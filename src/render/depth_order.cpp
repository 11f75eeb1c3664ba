#include "render/depth_order.h"

#include "render/faces.h"

namespace Renderer {

std::uint8_t DrawOrder[kFaceCapacity + 1];

namespace {

// The low 8 bits of n, at most the table's capacity: faces past the table are not there to
// be ordered.
std::uint8_t FacesToOrder(std::uint16_t n) {
  const auto count = static_cast<std::uint8_t>(n);
  return count > kFaceCapacity ? static_cast<std::uint8_t>(kFaceCapacity) : count;
}

}  // namespace

std::uint8_t PickFarthest(std::uint8_t n) {
  if (n > kFaceCapacity) n = static_cast<std::uint8_t>(kFaceCapacity);
  std::uint8_t best = 0;
  for (int i = 1; i <= n; ++i) {
    if (ScreenQuad[i].used == 0 &&
        (best == 0 || ScreenQuad[i].meanDepth > ScreenQuad[best].meanDepth)) {
      best = static_cast<std::uint8_t>(i);
    }
  }
  ScreenQuad[best].used = 1;
  return best;
}

// Repeatedly taking the deepest remaining face, the lowest number first among equals, is a
// stable sort by descending depth: two stable counting passes over the bytes of a key that
// grows as the depth shrinks give the same order in linear time.
namespace {

std::uint16_t NearnessKey(std::int16_t depth) {
  return static_cast<std::uint16_t>(0xFFFFu - (static_cast<std::uint16_t>(depth) ^ 0x8000u));
}

std::uint8_t ByLowByte[kFaceCapacity + 1];

// When all keys lie within 256 of the smallest, as a scene's depths do, one counting pass over
// key - smallest orders them; only the span of keys that occur needs counters.
void SortByOffsetKey(int count, std::uint16_t smallest, int span) {
  int next[256];
  for (int b = 0; b < span; ++b) next[b] = 0;
  for (int i = 1; i <= count; ++i) ++next[NearnessKey(ScreenQuad[i].meanDepth) - smallest];
  int at = 1;
  for (int b = 0; b < span; ++b) {
    const int here = next[b];
    next[b] = at;
    at += here;
  }
  for (int i = 1; i <= count; ++i) {
    DrawOrder[next[NearnessKey(ScreenQuad[i].meanDepth) - smallest]++] =
        static_cast<std::uint8_t>(i);
  }
}

}  // namespace

void SortFaces(std::uint16_t n) {
  const int count = FacesToOrder(n);
  std::uint16_t smallest = 0xFFFF, largest = 0;
  for (int i = 1; i <= count; ++i) {
    ScreenQuad[i].used = 1;
    const std::uint16_t key = NearnessKey(ScreenQuad[i].meanDepth);
    smallest = key < smallest ? key : smallest;
    largest = key > largest ? key : largest;
  }
  if (count > 0 && largest - smallest < 256) {
    SortByOffsetKey(count, smallest, largest - smallest + 1);
    return;
  }
  int low[256] = {};
  int high[256] = {};
  for (int i = 1; i <= count; ++i) {
    const std::uint16_t key = NearnessKey(ScreenQuad[i].meanDepth);
    ++low[key & 0xFF];
    ++high[key >> 8];
  }
  int low_next = 1, high_next = 1;
  for (int b = 0; b < 256; ++b) {
    const int l = low[b], h = high[b];
    low[b] = low_next;
    high[b] = high_next;
    low_next += l;
    high_next += h;
  }
  for (int i = 1; i <= count; ++i) {
    ByLowByte[low[NearnessKey(ScreenQuad[i].meanDepth) & 0xFF]++] = static_cast<std::uint8_t>(i);
  }
  for (int e = 1; e <= count; ++e) {
    const std::uint8_t face = ByLowByte[e];
    DrawOrder[high[NearnessKey(ScreenQuad[face].meanDepth) >> 8]++] = face;
  }
}

}  // namespace Renderer
