/*
 * Copies the live data of the running program into a ProgramContext and back, so that parent and
 * child can use the same addresses in turn. put_aside and give_back bracket the child's run and
 * walk the same range table and block list in the same order, so the saved bytes need no addresses
 * of their own.
 */
#include "one_process/program_context.h"

#include <cstring>

#include "machine/machine_object.h"
#include "machine/shared_machine.h"
#include "pc/memory.h"

namespace pc::detail {

namespace {

// The address ranges of a program's private memory: everything but the shared windows.
struct Range {
  // `end` is exclusive, so a range whose two values are equal is empty.
  std::uint32_t first, end;
};
constexpr std::uint32_t kVideoFirst = kVideoSegment * 16u;
constexpr std::uint32_t kResidentFirst = kResidentSegment * 16u;
constexpr Range kPrivateRanges[] = {
    {0, kVideoFirst},
    {kVideoFirst + static_cast<std::uint32_t>(kVideoBytes), kResidentFirst},
    {kResidentFirst + kResidentBytes, kAddressSpaceMapped},
};
// Without this order the unsigned size of the middle range would wrap around.
static_assert(kVideoFirst + kVideoBytes <= kResidentFirst);

constexpr std::size_t private_bytes() {
  std::size_t n = 0;
  for (const Range& r : kPrivateRanges) n += r.end - r.first;
  return n;
}

struct OwnedBlock {
  void* bytes;
  std::vector<std::uint8_t> first_value;
};
std::vector<OwnedBlock> g_blocks;

IdleState g_idle;

}  // namespace

IdleState& idle_state() {
  return g_idle;
}

void add_owned_block(void* bytes, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  // The bytes as they stand now become the first value, so a block has to be registered before a
  // program changes it; the pointer is kept and must stay valid.
  g_blocks.push_back({bytes, std::vector<std::uint8_t>(p, p + size)});
}

void forget_owned_blocks() {
  g_blocks.clear();
}

void put_aside(ProgramContext& context) {
  context.program_name = machine().program_name;
  context.state = std::move(process_state());
  // The move leaves the old state unspecified, hence the reset.
  reset_process_state();
  context.idle = g_idle;
  g_idle = {};
  std::uint8_t* memory = memory_base();
  if (memory != nullptr) {
    context.private_memory.resize(private_bytes());
    std::uint8_t* to = context.private_memory.data();
    for (const Range& r : kPrivateRanges) {
      std::memcpy(to, memory + r.first, r.end - r.first);
      std::memset(memory + r.first, 0, r.end - r.first);
      // Ranges are packed without gaps: after one of 10 bytes the next starts at offset 10.
      to += r.end - r.first;
    }
  }
  context.owned_blocks.clear();
  for (const OwnedBlock& b : g_blocks) {
    const auto* p = static_cast<const std::uint8_t*>(b.bytes);
    context.owned_blocks.emplace_back(p, p + b.first_value.size());
    std::memcpy(b.bytes, b.first_value.data(), b.first_value.size());
  }
}

void give_back(ProgramContext& context) {
  machine().program_name = context.program_name;
  process_state() = std::move(context.state);
  g_idle = context.idle;
  std::uint8_t* memory = memory_base();
  // The size differs when no memory was mapped at put_aside; nothing is copied then.
  if (memory != nullptr && context.private_memory.size() == private_bytes()) {
    const std::uint8_t* from = context.private_memory.data();
    for (const Range& r : kPrivateRanges) {
      std::memcpy(memory + r.first, from, r.end - r.first);
      from += r.end - r.first;
    }
  }
  context.private_memory = {};
  // Blocks pair up by index; one registered during the child's run has no saved copy and keeps its
  // bytes.
  for (std::size_t i = 0; i < g_blocks.size() && i < context.owned_blocks.size(); ++i) {
    std::memcpy(g_blocks[i].bytes, context.owned_blocks[i].data(), context.owned_blocks[i].size());
  }
}

}  // namespace pc::detail
