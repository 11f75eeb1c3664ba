#include "install_check.h"

#include "pc/regs.h"
#include "pc/shared.h"

namespace dvt_detail {

namespace {
// The little-endian word at seg:off, each byte's offset wrapping inside the segment.
std::uint16_t word_at(pc::FarPtr p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

bool install_check(pc::FarPtr& app_id, pc::FarPtr& info) {
  pc::REGS regs{};
  pc::SREGS segs{};
  regs.x.ax = kDvtCheckAX;
  regs.x.bx = kDvtCheckBX;
  regs.x.cx = kDvtCheckCX;
  regs.x.di = 0;
  segs.es = 0;
  pc::int86x(0x2F, &regs, &regs, &segs);
  if (regs.x.ax != kDvtReplyAX || regs.x.bx != kDvtReplyBX || regs.x.cx != kDvtReplyCX) {
    return false;
  }
  app_id = pc::FarPtr{segs.es, regs.x.di};
  // The record's far pointer sits in the 4 bytes before the identifier; only the offset moves.
  const pc::FarPtr stored = app_id - 4;
  info = pc::FarPtr{word_at(stored + 2), word_at(stored)};
  return true;
}

pc::FarPtr load_far_pointer(const TFarPointer& field) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&field);
  const auto word = [bytes](int i) {
    return static_cast<std::uint16_t>(pc::shared_load8(bytes + i) |
                                      (pc::shared_load8(bytes + i + 1) << 8));
  };
  return pc::FarPtr{word(2), word(0)};
}

}  // namespace dvt_detail
