// The heap: first fit over paragraphs of conventional memory, blocks kept in address order.
#include <algorithm>

#include "machine/process_state.h"
#include "pc/memory.h"

namespace pc {

// Hands out conventional memory in 16-byte paragraphs, tracking blocks in a per-process list
// outside that memory. farmalloc walks the gaps between blocks up to the limit set here, and
// farfree drops an entry so its gap can be reused.
void set_heap_size(std::uint32_t bytes) {
  detail::process_state().heap_bytes =
      std::min<std::uint32_t>(bytes, (kHeapEndSegment - kHeapSegment) * 16u);
}
std::uint32_t heap_size() {
  return detail::process_state().heap_bytes;
}

FarPtr farmalloc(std::uint32_t bytes) {
  if (bytes == 0) return {};
  auto& blocks = detail::process_state().heap_blocks;
  // Rounds up to whole paragraphs: 17 bytes take 2.
  const std::uint32_t want = (bytes + 15u) / 16u;
  const std::uint32_t limit = kHeapSegment + heap_size() / 16u;
  std::uint32_t at = kHeapSegment;
  auto it = blocks.begin();
  for (;; ++it) {
    const std::uint32_t next = it == blocks.end() ? limit : it->seg;
    // Blocks may lie past a limit lowered later; checking next >= at first keeps the unsigned
    // subtraction from wrapping.
    if (next >= at && next - at >= want) break;
    if (it == blocks.end()) return {};
    at = it->seg + it->paragraphs;
  }
  blocks.insert(it, detail::HeapBlock{static_cast<std::uint16_t>(at), want});
  return {static_cast<std::uint16_t>(at), 0};
}

void farfree(FarPtr block) {
  auto& blocks = detail::process_state().heap_blocks;
  auto it = std::find_if(blocks.begin(), blocks.end(), [&](const detail::HeapBlock& b) {
    return b.seg == block.seg && block.off == 0;
  });
  // A pointer that isn't the start of a listed block, null included, is ignored.
  if (it != blocks.end()) blocks.erase(it);
}

}  // namespace pc
