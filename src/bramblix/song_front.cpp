#include "song_front.h"

#include <algorithm>

#include "pc/shared.h"
#include "player/player_core.h"
#include "watch_options.h"

namespace bramblix {

namespace {

constexpr int kStep = 10;
constexpr int kFull = 100;

std::string volume_note(int level) {
  return "volume " + std::to_string(level) + " %";
}

// The next order forward or back from where the song is, or from a jump asked for and not yet
// taken, so quick presses add up.
void jump_by(TDVTInfo& record, int step) {
  const bool pending = pc::shared_load8(&record.jumpNewPos) != 0;
  const int from = pc::shared_load8(pending ? &record.jumpPosSeq : &record.seq);
  request_jump(record, static_cast<std::uint8_t>(std::clamp(from + step, 0, 255)), 0);
}

// The start of the next part after the one the song is in (or is about to jump to), or of the
// one before it. Past the last part there is none to go to.
std::optional<std::string> jump_to_part(TDVTInfo& record, bool forward) {
  const bool pending = pc::shared_load8(&record.jumpNewPos) != 0;
  const int from = pc::shared_load8(pending ? &record.jumpPosSeq : &record.seq);
  std::size_t current = 0;  // the part the song is in
  for (std::size_t i = 0; i < kPartStarts.size(); ++i) {
    if (kPartStarts[i].order <= from) current = i;
  }
  std::size_t target = current;
  if (forward) {
    if (current + 1 == kPartStarts.size()) return std::string("the last part");
    target = current + 1;
  } else if (current > 0) {
    target = current - 1;
  }
  const PartStart& part = kPartStarts[target];
  request_jump(record, static_cast<std::uint8_t>(part.order), 0);
  return "order " + std::to_string(part.order) + ": " + part.program;
}

void set_volume(TDVTInfo& record, int level) {
  pc::shared_store8(&record.soundVolume, static_cast<std::uint8_t>(level));
}

}  // namespace

std::optional<std::string> apply_song_action(host::SongAction action, TDVTInfo& record,
                                             MuteState& mute) {
  using host::SongAction;
  switch (action) {
    case SongAction::kVolumeUp:
    case SongAction::kVolumeDown: {
      // A step while muted starts from the level before the mute.
      int level =
          mute.level_before.value_or(std::min<int>(pc::shared_load8(&record.soundVolume), kFull));
      mute.level_before.reset();
      level = action == SongAction::kVolumeUp ? (level / kStep + 1) * kStep
                                              : ((level + kStep - 1) / kStep - 1) * kStep;
      level = std::clamp(level, 0, kFull);
      set_volume(record, level);
      return volume_note(level);
    }
    case SongAction::kToggleMute:
      if (mute.level_before) {
        const int level = *mute.level_before;
        mute.level_before.reset();
        set_volume(record, level);
        return volume_note(level);
      }
      mute.level_before = std::min<int>(pc::shared_load8(&record.soundVolume), kFull);
      set_volume(record, 0);
      return std::string("muted");
    case SongAction::kNextOrder:
      jump_by(record, 1);
      return std::nullopt;
    case SongAction::kPreviousOrder:
      jump_by(record, -1);
      return std::nullopt;
    case SongAction::kNextPart:
      return jump_to_part(record, true);
    case SongAction::kPreviousPart:
      return jump_to_part(record, false);
  }
  return std::nullopt;
}

overlay::SongState song_state(const TDVTInfo& record, int speed, int tempo) {
  overlay::SongState s;
  s.seq = pc::shared_load8(&record.seq);
  s.pos = pc::shared_load8(&record.pos);
  s.tick_counter = pc::shared_load32(&record.tickCounter);
  s.speed = speed;
  s.tempo = tempo;
  for (int i = 0; i < 256; ++i) s.semaphores[i] = pc::shared_load8(&record.semaphores[i]);
  return s;
}

host::SongFace song_face(TDVTInfo& record, const player::PlayerCore& core, MuteState& mute) {
  return {.state = [&record,
                    &core] { return song_state(record, core.heard_speed(), core.heard_tempo()); },
          .act = [&record, &mute](
                     host::SongAction action) { return apply_song_action(action, record, mute); }};
}

}  // namespace bramblix
