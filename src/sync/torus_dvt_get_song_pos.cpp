/*
 * Reads the song position from the player's record, giving 0 and 0 without a player.
 */
#include "pc/shared.h"
#include "torus_record.h"

namespace TorusDVT {

void DVT_GetSongPos(std::uint8_t& seq, std::uint8_t& pos) {
  if (!DVTFound) {
    seq = 0;
    pos = 0;
    return;
  }
  seq = pc::shared_load8(&Record()->seq);
  pos = pc::shared_load8(&Record()->pos);
}

}  // namespace TorusDVT
