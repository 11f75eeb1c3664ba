/*
 * Talks to a music player through a record in shared memory. DVT_Init finds the record and keeps
 * its address in DVTInfo; until that succeeds, the other calls do nothing or return a fixed value.
 * Ticks, semaphores and volume are then read and written in the record itself, while commands go
 * through its entry point.
 */
#include "sync/cdvt.h"

#include "install_check.h"
#include "pc/regs.h"
#include "pc/shared.h"

namespace CDVT {

pc::FarPtr DVTInfo{};
pc::FarPtr DVTAppIdFound{};

namespace {
bool player_known() {
  return !DVTInfo.is_null();
}
}  // namespace

int DVT_Init() {
  // Once a check has succeeded, later calls return 1 without raising the interrupt again.
  if (player_known()) return 1;
  return dvt_detail::install_check(DVTAppIdFound, DVTInfo) ? 1 : 0;
}

void DVT_CallPlayer(std::uint16_t command) {
  if (!player_known() || command > 3) return;
  pc::far_call(dvt_detail::load_far_pointer(Record()->entryPoint), command);
}

std::uint32_t DVT_GetTickCounter() {
  if (!player_known()) return 0;
  return pc::shared_load32(&Record()->tickCounter);
}

void DVT_WaitForStart() {
  if (!player_known()) return;
  // Zeroed before the wait, so an old count cannot end it early, and again after it, so ticks
  // count from its end.
  pc::shared_store32(&Record()->tickCounter, 0);
  while (pc::shared_load32(&Record()->tickCounter) < 25) {
    DVT_CallPlayer(2);
    pc::idle();
  }
  pc::shared_store32(&Record()->tickCounter, 0);
}

void DVT_JumpPos(std::uint8_t pattern, std::uint8_t note) {
  if (!player_known()) return;
  request_jump(*Record(), pattern, note);
}

std::uint8_t DVT_GetSemaphore(std::uint8_t nsem) {
  if (!player_known()) return 0;
  return pc::shared_load8(&Record()->semaphores[nsem]);
}

void DVT_SetSemaphore(std::uint8_t nsem, std::uint8_t value) {
  if (!player_known()) return;
  pc::shared_store8(&Record()->semaphores[nsem], value);
}

void DVT_MiddleSync(std::uint8_t nsem, std::uint8_t pattern, std::uint8_t note) {
  // 255 marks "no sync point"; it also keeps nsem + 1 inside the bank.
  if (!player_known() || nsem == 255) return;
  // With nsem 4, a zero semaphore 4 requests the jump; either way the call then blocks until
  // semaphore 5 is nonzero.
  if (DVT_GetSemaphore(nsem) == 0) DVT_JumpPos(pattern, note);
  const auto next = static_cast<std::uint8_t>(nsem + 1);
  pc::idle_until([next] { return DVT_GetSemaphore(next) != 0; });
}

std::uint8_t DVT_GetSoundVolume() {
  if (!player_known()) return 255;
  return pc::shared_load8(&Record()->soundVolume);
}

void DVT_SetSoundVolume(std::uint8_t vol) {
  if (!player_known()) return;
  pc::shared_store8(&Record()->soundVolume, vol);
}

}  // namespace CDVT
