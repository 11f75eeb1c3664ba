// Block moves through far pointers, program data in the address space, and the heap.
#include "pc/memory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "machine_state.h"
#include "pc/display.h"
#include "pc/random.h"
#include "pc/time.h"

namespace pc {

namespace {

// Calls fn(host pointer, bytes) for each piece of a span that stays inside its segment: a span
// that runs past offset FFFFh continues at offset 0 of the same segment.
template <class Fn>
void for_each_piece(FarPtr p, std::uint32_t count, Fn fn) {
  std::uint32_t done = 0;
  while (done < count) {
    const FarPtr at = p + static_cast<std::int32_t>(done);
    const std::uint32_t room = 0x10000u - at.off;
    const std::uint32_t n = std::min(room, count - done);
    fn(at.host(), n, done);
    done += n;
  }
}

bool is_whole_frame_copy(FarPtr dst, std::uint32_t count) {
  return dst == kVideoMemory && count >= 64000;
}

}  // namespace

void block_copy(FarPtr dst, FarPtr src, std::uint32_t count) {
  const bool frame = is_whole_frame_copy(dst, count) && detail::machine_up();
  if (frame) {
    if (!options().unpaced) sleep_until_machine_ns(next_retrace_start(machine_ns()));
    detail::shared().frame_copy_seq.fetch_add(1);  // odd: the presenter waits
  }
  // A forward byte move, like REP MOVSB: overlapping spans behave as the original's did.
  std::uint32_t done = 0;
  while (done < count) {
    const FarPtr s = src + static_cast<std::int32_t>(done);
    const FarPtr d = dst + static_cast<std::int32_t>(done);
    const std::uint32_t n = std::min({0x10000u - s.off, 0x10000u - d.off, count - done});
    std::uint8_t* to = d.host();
    const std::uint8_t* from = s.host();
    if (to + n <= from || from + n <= to || to <= from) {
      std::memmove(to, from, n);
    } else {
      for (std::uint32_t i = 0; i < n; ++i) to[i] = from[i];
    }
    done += n;
  }
  if (frame) {
    detail::shared().frame_copy_seq.fetch_add(1);
    detail::capture_event("copy");
  }
}

void block_fill(FarPtr dst, std::uint8_t value, std::uint32_t count) {
  for_each_piece(dst, count, [&](std::uint8_t* to, std::uint32_t n, std::uint32_t) {
    std::memset(to, value, n);
  });
}

std::size_t far_read(std::FILE* file, FarPtr dst, std::uint32_t count) {
  std::size_t total = 0;
  bool short_read = false;
  for_each_piece(dst, count, [&](std::uint8_t* to, std::uint32_t n, std::uint32_t) {
    if (short_read) return;
    const std::size_t got = std::fread(to, 1, n, file);
    total += got;
    if (got < n) short_read = true;
  });
  return total;
}

std::size_t far_write(std::FILE* file, FarPtr src, std::uint32_t count) {
  std::size_t total = 0;
  bool short_write = false;
  for_each_piece(src, count, [&](std::uint8_t* from, std::uint32_t n, std::uint32_t) {
    if (short_write) return;
    const std::size_t put = std::fwrite(from, 1, n, file);
    total += put;
    if (put < n) short_write = true;
  });
  return total;
}

// --- program data in the address space ---

namespace {
std::uint32_t g_data_top = 0;   // bytes used in the data segment
std::uint32_t g_stack_top = 0;  // bytes used in the stack segment (up to all 64 KiB)
constexpr std::uint32_t kSegmentBytes = 0x10000;

[[noreturn]] void out_of_segment(const char* which) {
  std::fprintf(stderr, "bramblix: the program's %s segment is full\n", which);
  std::abort();
}
}  // namespace

StaticBytes::StaticBytes(std::uint16_t size) {
  if (g_data_top + size > kSegmentBytes) out_of_segment("data");
  where_ = {kDataSegment, static_cast<std::uint16_t>(g_data_top)};
  g_data_top += (size + 15u) & ~15u;
  std::memset(data(), 0, size);
}

// Even an empty block takes a paragraph, so a block always starts below 64 KiB.
LocalBytes::LocalBytes(std::uint16_t size)
    : previous_top_(static_cast<std::uint16_t>(g_stack_top)) {
  const std::uint32_t rounded = std::max(16u, (size + 15u) & ~15u);
  if (g_stack_top + rounded > kSegmentBytes) out_of_segment("stack");
  where_ = {kStackSegment, static_cast<std::uint16_t>(g_stack_top)};
  g_stack_top += rounded;
  std::memset(data(), 0, size);
}

LocalBytes::~LocalBytes() {
  g_stack_top = previous_top_;
}

// --- the heap: first fit over paragraphs, blocks kept in address order ---

namespace {
struct Block {
  std::uint16_t seg;
  std::uint32_t paragraphs;
};
std::vector<Block> g_blocks;
std::uint32_t g_heap_bytes = (kHeapEndSegment - kHeapSegment) * 16u;
}  // namespace

void set_heap_size(std::uint32_t bytes) {
  g_heap_bytes = std::min<std::uint32_t>(bytes, (kHeapEndSegment - kHeapSegment) * 16u);
}
std::uint32_t heap_size() {
  return g_heap_bytes;
}

FarPtr farmalloc(std::uint32_t bytes) {
  if (bytes == 0) return {};
  const std::uint32_t want = (bytes + 15u) / 16u;
  const std::uint32_t limit = kHeapSegment + g_heap_bytes / 16u;
  std::uint32_t at = kHeapSegment;
  auto it = g_blocks.begin();
  for (;; ++it) {
    const std::uint32_t next = it == g_blocks.end() ? limit : it->seg;
    if (next >= at && next - at >= want) break;
    if (it == g_blocks.end()) return {};
    at = it->seg + it->paragraphs;
  }
  g_blocks.insert(it, Block{static_cast<std::uint16_t>(at), want});
  return {static_cast<std::uint16_t>(at), 0};
}

void farfree(FarPtr block) {
  auto it = std::find_if(g_blocks.begin(), g_blocks.end(),
                         [&](const Block& b) { return b.seg == block.seg && block.off == 0; });
  if (it != g_blocks.end()) g_blocks.erase(it);
}

namespace detail {
void reset_heap() {
  g_blocks.clear();
}
void reset_locals() {
  g_data_top = 0;
  g_stack_top = 0;
}
void reset_process_state() {
  reset_heap();
  reset_locals();
  set_random_state(0);
  reset_port_state();
  reset_interrupt_hook();
}
}  // namespace detail

}  // namespace pc
