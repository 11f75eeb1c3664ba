#include "song_keys.h"

#include <algorithm>

#include "pc/shared.h"

namespace pc {

namespace {

constexpr int kStep = 10;
constexpr int kFull = 100;

std::string volume_note(int level) {
  return "volume " + std::to_string(level) + " %";
}

// The next order forward or back from where the song is, or from a jump asked for and not yet
// taken, so quick presses add up.
void request_jump(TDVTInfo& record, int step) {
  const bool pending = shared_load8(&record.jumpNewPos) != 0;
  const int from = shared_load8(pending ? &record.jumpPosSeq : &record.seq);
  const int to = std::clamp(from + step, 0, 255);
  shared_store8(&record.jumpPosSeq, static_cast<std::uint8_t>(to));
  shared_store8(&record.jumpPosNote, 0);
  shared_store8(&record.jumpNewPos, 1);  // last: the player reads the request once this is set
}

}  // namespace

std::optional<std::string> apply_song_action(WindowAction action, TDVTInfo& record,
                                             MuteState& mute) {
  switch (action) {
    case WindowAction::kVolumeUp:
    case WindowAction::kVolumeDown: {
      // A step while muted starts from the level before the mute.
      int level =
          mute.level_before.value_or(std::min<int>(shared_load8(&record.soundVolume), kFull));
      mute.level_before.reset();
      level = action == WindowAction::kVolumeUp ? (level / kStep + 1) * kStep
                                                : ((level + kStep - 1) / kStep - 1) * kStep;
      level = std::clamp(level, 0, kFull);
      shared_store8(&record.soundVolume, static_cast<std::uint8_t>(level));
      return volume_note(level);
    }
    case WindowAction::kToggleMute:
      if (mute.level_before) {
        const int level = *mute.level_before;
        mute.level_before.reset();
        shared_store8(&record.soundVolume, static_cast<std::uint8_t>(level));
        return volume_note(level);
      }
      mute.level_before = std::min<int>(shared_load8(&record.soundVolume), kFull);
      shared_store8(&record.soundVolume, 0);
      return std::string("muted");
    case WindowAction::kNextOrder:
      request_jump(record, 1);
      return std::nullopt;
    case WindowAction::kPreviousOrder:
      request_jump(record, -1);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace pc
