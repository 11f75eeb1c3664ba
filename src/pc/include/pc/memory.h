// The program's real-mode address space: 1 MiB + 64 KiB, addressed by segment:offset.
//
// Every access through a far pointer stays inside its segment's 64 KiB window (offsets are
// 16-bit and wrap), and every window lies inside the mapping, so the programs' unchecked
// drawing can land in the wrong place of a segment but never outside the process's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace pc {

// Size of the address space: FFFF:FFFF (linear 10FFEFh) is its last real-mode byte. A further
// 64 KiB of slack lets a typed view of a record at any seg:off stay inside the mapping.
inline constexpr std::uint32_t kAddressSpaceBytes = 0x110000;
inline constexpr std::uint32_t kAddressSpaceMapped = kAddressSpaceBytes + 0x10000;

// Fixed places in the address space.
inline constexpr std::uint16_t kVideoSegment = 0xA000;     // mode 13h screen, shared
inline constexpr std::uint16_t kResidentSegment = 0xD000;  // the resident player's area, shared
inline constexpr std::uint32_t kResidentBytes = 0x1000;
inline constexpr std::uint16_t kDataSegment = 0x0100;   // program data placed by StaticBytes
inline constexpr std::uint16_t kStackSegment = 0x1100;  // program locals placed by LocalBytes
inline constexpr std::uint16_t kHeapSegment = 0x2100;   // first paragraph of the heap
inline constexpr std::uint16_t kHeapEndSegment = 0xA000;

namespace detail {
extern std::uint8_t* g_memory;  // base of the mapped address space (set when the machine starts)
}

// Base of this process's address space; valid once the machine is up (pc::boot or a test machine).
inline std::uint8_t* memory_base() {
  return detail::g_memory;
}

// A real-mode far pointer: {segment, offset}. Arithmetic moves the offset only, modulo 65536,
// as the 16-bit code did.
struct FarPtr {
  std::uint16_t seg = 0;
  std::uint16_t off = 0;

  constexpr std::uint32_t linear() const { return static_cast<std::uint32_t>(seg) * 16u + off; }
  constexpr bool is_null() const { return seg == 0 && off == 0; }
  constexpr FarPtr operator+(std::int32_t d) const {
    return {seg, static_cast<std::uint16_t>(off + static_cast<std::uint32_t>(d))};
  }
  constexpr FarPtr operator-(std::int32_t d) const {
    return {seg, static_cast<std::uint16_t>(off - static_cast<std::uint32_t>(d))};
  }
  constexpr bool operator==(const FarPtr&) const = default;

  // The byte at seg:(off + i) with the offset wrapping inside the segment.
  std::uint8_t& operator[](std::uint32_t i) const {
    return memory_base()[static_cast<std::uint32_t>(seg) * 16u +
                         static_cast<std::uint16_t>(off + i)];
  }
  // Host address of seg:off. Contiguous for the 65536 - off bytes up to the segment's end.
  std::uint8_t* host() const { return memory_base() + linear(); }
  // Host address of the segment's first byte; index it with a 16-bit offset.
  std::uint8_t* segment_base() const {
    return memory_base() + static_cast<std::uint32_t>(seg) * 16u;
  }
};

inline constexpr FarPtr kVideoMemory{kVideoSegment, 0};

// A typed view of a record at a far address (the record must not wrap past its segment's end;
// the mapping's slack keeps even a bogus pointer inside this process's memory).
template <class T>
T* far_as(FarPtr p) {
  static_assert(sizeof(T) <= 0x10000);
  return reinterpret_cast<T*>(p.host());
}

// Block moves through far pointers, each offset wrapping inside its segment. A copy of a whole
// frame (64000 bytes or more) to A000:0000 waits for the next vertical retrace unless the machine
// runs unpaced, is never shown half done, and is a `copy` screen event for the capture.
void block_copy(FarPtr dst, FarPtr src, std::uint32_t count);
void block_fill(FarPtr dst, std::uint8_t value, std::uint32_t count);

// fread/fwrite through a far pointer (wrapping inside the segment). Returns the bytes moved.
std::size_t far_read(std::FILE* file, FarPtr dst, std::uint32_t count);
std::size_t far_write(std::FILE* file, FarPtr src, std::uint32_t count);

// Storage in the address space for program data that a BIOS call must reach by address.
// StaticBytes lives for the whole program (the data segment); LocalBytes for one scope
// (the stack segment, released in reverse order).
class StaticBytes {
 public:
  explicit StaticBytes(std::uint16_t size);
  FarPtr far() const { return where_; }
  std::uint8_t* data() const { return where_.host(); }
  std::uint8_t& operator[](std::size_t i) const { return data()[i]; }

 private:
  FarPtr where_;
};

class LocalBytes {
 public:
  explicit LocalBytes(std::uint16_t size);
  ~LocalBytes();
  LocalBytes(const LocalBytes&) = delete;
  LocalBytes& operator=(const LocalBytes&) = delete;
  FarPtr far() const { return where_; }
  std::uint8_t* data() const { return where_.host(); }
  std::uint8_t& operator[](std::size_t i) const { return data()[i]; }

 private:
  FarPtr where_;
  std::uint16_t previous_top_;
};

// The heap: a paragraph allocator in conventional memory. Blocks start at offset 0 of their own
// segment. Returns a null pointer when the program's heap cannot hold the request.
FarPtr farmalloc(std::uint32_t bytes);
void farfree(FarPtr block);
// This program's heap size in bytes (set by pc::boot from the program's request; the
// environment variable BRAMBLIX_HEAP_LIMIT can shrink it for tests).
void set_heap_size(std::uint32_t bytes);
std::uint32_t heap_size();

}  // namespace pc
