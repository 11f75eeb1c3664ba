// The address space: one private anonymous mapping of 1 MiB + 64 KiB (and slack), with the two
// shared windows mapped over it at their fixed segments (from the machine object, or anonymous
// shared memory for a private machine that has none).
#include "hardware/address_space.h"

#include <sys/mman.h>

#include "machine/machine_object.h"
#include "pc/memory.h"

namespace pc::detail {

std::uint8_t* g_memory = nullptr;

void map_address_space(int fd) {
  void* base = mmap(nullptr, kAddressSpaceMapped, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED) fail("cannot reserve the address space");
  auto* bytes = static_cast<std::uint8_t*>(base);
  const int flags = MAP_SHARED | MAP_FIXED | (fd < 0 ? MAP_ANONYMOUS : 0);
  if (mmap(bytes + kVideoSegment * 16u, kVideoBytes, PROT_READ | PROT_WRITE, flags, fd,
           fd < 0 ? 0 : kVideoOffset) == MAP_FAILED) {
    fail("cannot map video memory");
  }
  if (mmap(bytes + kResidentSegment * 16u, kResidentBytes, PROT_READ | PROT_WRITE, flags, fd,
           fd < 0 ? 0 : kResidentOffset) == MAP_FAILED) {
    fail("cannot map the resident area");
  }
  g_memory = bytes;
}

void unmap_address_space() {
  if (g_memory) munmap(g_memory, kAddressSpaceMapped);
  g_memory = nullptr;
}

}  // namespace pc::detail
