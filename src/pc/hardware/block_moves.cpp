// Block moves through far pointers: copies, fills, and file reads and writes.
#include "pc/memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "machine/capture.h"
#include "machine/machine_object.h"
#include "pc/display.h"
#include "pc/machine.h"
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
  const bool frame = is_whole_frame_copy(dst, count);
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

}  // namespace pc
