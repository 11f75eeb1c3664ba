// The module player's shared record and the values of its install check: the interface between
// the programs and the resident player, laid out byte for byte; and the one way to write a jump
// request into it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/shared.h"

#pragma pack(push, 1)
struct TChanData {
  std::uint16_t period;
  std::uint8_t ins;
  std::uint8_t vol;
};

// A far pointer as stored in the record: offset word first, then segment word.
struct TFarPointer {
  std::uint16_t offset;
  std::uint16_t segment;
};

typedef struct sDVT_info {
  std::uint8_t semaphores[256];
  std::uint8_t chansTrig[32];
  std::uint8_t numChannels;
  TFarPointer entryPoint;
  std::uint32_t tickCounter;
  TFarPointer entryPointAX;
  TChanData chansData[32];
  std::uint8_t pos;
  std::uint8_t seq;
  std::uint8_t _reserved2[81];
  std::uint8_t _reserved3[3];
  std::uint8_t jumpNewPos;
  std::uint8_t jumpPosSeq;
  std::uint8_t jumpPosNote;
  std::uint8_t soundVolume;
  std::uint8_t abortDvt;
  std::uint8_t _reserved4[248];
} TDVTInfo;
#pragma pack(pop)

static_assert(sizeof(TChanData) == 4);
static_assert(sizeof(TDVTInfo) == 768);
static_assert(offsetof(TDVTInfo, chansTrig) == 256);
static_assert(offsetof(TDVTInfo, numChannels) == 288);
static_assert(offsetof(TDVTInfo, entryPoint) == 289);
static_assert(offsetof(TDVTInfo, tickCounter) == 293);
static_assert(offsetof(TDVTInfo, entryPointAX) == 297);
static_assert(offsetof(TDVTInfo, chansData) == 301);
static_assert(offsetof(TDVTInfo, pos) == 429);
static_assert(offsetof(TDVTInfo, seq) == 430);
static_assert(offsetof(TDVTInfo, _reserved2) == 431);
static_assert(offsetof(TDVTInfo, _reserved3) == 512);
static_assert(offsetof(TDVTInfo, jumpNewPos) == 515);
static_assert(offsetof(TDVTInfo, jumpPosSeq) == 516);
static_assert(offsetof(TDVTInfo, jumpPosNote) == 517);
static_assert(offsetof(TDVTInfo, soundVolume) == 518);
static_assert(offsetof(TDVTInfo, abortDvt) == 519);
static_assert(offsetof(TDVTInfo, _reserved4) == 520);

// Install check through INT 2Fh: registers in, and the reply of a present player.
inline constexpr std::uint16_t kDvtCheckAX = 0x5654, kDvtCheckBX = 0x5472, kDvtCheckCX = 0x6163;
inline constexpr std::uint16_t kDvtReplyAX = 0x0000, kDvtReplyBX = 0x3F17, kDvtReplyCX = 0x1343;

// A jump request to order `seq`, row `note`: the target first, the flag last, so the player
// never sees the flag beside an old target. The player takes it and clears jumpNewPos.
inline void request_jump(TDVTInfo& record, std::uint8_t seq, std::uint8_t note) {
  pc::shared_store8(&record.jumpPosSeq, seq);
  pc::shared_store8(&record.jumpPosNote, note);
  pc::shared_store8(&record.jumpNewPos, 1);
}
