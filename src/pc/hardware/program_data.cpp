// Program data in the address space: StaticBytes in the data segment for the whole program,
// LocalBytes in the stack segment for one scope.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/process_state.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace pc {

namespace {
constexpr std::uint32_t kSegmentBytes = 0x10000;

[[noreturn]] void out_of_segment(const char* which) {
  std::fprintf(stderr, "%s: the program's %s segment is full\n", program_name().c_str(), which);
  std::abort();
}
}  // namespace

StaticBytes::StaticBytes(std::uint16_t size) {
  std::uint32_t& top = detail::process_state().data_top;
  if (top + size > kSegmentBytes) out_of_segment("data");
  where_ = {kDataSegment, static_cast<std::uint16_t>(top)};
  top += (size + 15u) & ~15u;
  std::memset(data(), 0, size);
}

// Even an empty block takes a paragraph, so a block always starts below 64 KiB (the top is
// then at most 64 KiB, all of the segment).
LocalBytes::LocalBytes(std::uint16_t size)
    : previous_top_(static_cast<std::uint16_t>(detail::process_state().stack_top)) {
  std::uint32_t& top = detail::process_state().stack_top;
  const std::uint32_t rounded = std::max(16u, (size + 15u) & ~15u);
  if (top + rounded > kSegmentBytes) out_of_segment("stack");
  where_ = {kStackSegment, static_cast<std::uint16_t>(top)};
  top += rounded;
  std::memset(data(), 0, size);
}

LocalBytes::~LocalBytes() {
  detail::process_state().stack_top = previous_top_;
}

}  // namespace pc
