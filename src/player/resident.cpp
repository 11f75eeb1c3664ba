#include "player/resident.h"

#include <cstddef>
#include <cstring>

#include "pc/shared.h"

namespace player {

namespace {
constexpr std::uint16_t kPointerAt = 0x0010;       // the record's far pointer ...
constexpr std::uint16_t kIdentifierAt = 0x0014;    // ... just before the identifier
constexpr std::uint16_t kRecordFirstTry = 0x0103;  // tickCounter (offset 293) lands on 0x0228
constexpr std::uint16_t kEntryAt = 0x0500;         // past the record's end
constexpr char kIdentifier[] = "BRAMBLIX";

void put_word(pc::FarPtr at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v & 0xFF);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
}  // namespace

ResidentPlayer install_resident(std::uint8_t volume, std::uint8_t channels) {
  ResidentPlayer r;
  r.identifier = {pc::kResidentSegment, kIdentifierAt};
  r.entry = {pc::kResidentSegment, kEntryAt};
  // The tickCounter must be 4-byte aligned in host memory to be read in one atomic access.
  r.record = {pc::kResidentSegment, kRecordFirstTry};
  while (!pc::is_aligned32(r.record.host() + offsetof(TDVTInfo, tickCounter))) {
    r.record = r.record + 1;
  }

  TDVTInfo* info = pc::far_as<TDVTInfo>(r.record);
  std::memset(info, 0, sizeof *info);
  info->numChannels = channels;
  info->entryPoint = {r.entry.off, r.entry.seg};
  info->soundVolume = volume;

  std::memcpy(r.identifier.host(), kIdentifier, sizeof kIdentifier);
  const pc::FarPtr pointer{pc::kResidentSegment, kPointerAt};
  put_word(pointer, r.record.off);
  put_word(pointer + 2, r.record.seg);
  return r;
}

}  // namespace player
