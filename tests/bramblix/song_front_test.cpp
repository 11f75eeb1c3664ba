// The song as the window steers and shows it: its keys through the player's record, and the
// overlay's state of a known record.
#include <gtest/gtest.h>

#include "song_front.h"

namespace {

using host::SongAction;

TEST(SongFront, VolumeStepsMuteAndJumpsGoThroughTheRecord) {
  TDVTInfo record{};
  record.soundVolume = 85;  // /v:85
  record.seq = 11;
  bramblix::MuteState mute;
  struct Step {
    SongAction action;
    int volume;        // soundVolume afterwards
    const char* note;  // "" for none
  };
  const Step steps[] = {
      {SongAction::kVolumeUp, 90, "volume 90 %"},  // to the next step of ten
      {SongAction::kVolumeUp, 100, "volume 100 %"},
      {SongAction::kVolumeUp, 100, "volume 100 %"},  // full stays full
      {SongAction::kToggleMute, 0, "muted"},
      {SongAction::kToggleMute, 100, "volume 100 %"},
      {SongAction::kVolumeDown, 90, "volume 90 %"},
      {SongAction::kToggleMute, 0, "muted"},
      {SongAction::kVolumeDown, 80, "volume 80 %"},  // a step while muted unmutes
  };
  for (const Step& s : steps) {
    const auto note = bramblix::apply_song_action(s.action, record, mute);
    EXPECT_EQ(record.soundVolume, s.volume);
    EXPECT_EQ(note.value_or(""), s.note);
  }
  for (int i = 0; i < 9; ++i) bramblix::apply_song_action(SongAction::kVolumeDown, record, mute);
  EXPECT_EQ(record.soundVolume, 0);  // and no lower

  // A jump as a program makes it: order and row first, the request last.
  record.jumpPosNote = 17;
  EXPECT_FALSE(bramblix::apply_song_action(SongAction::kNextOrder, record, mute));
  EXPECT_EQ(record.jumpPosSeq, 12);
  EXPECT_EQ(record.jumpPosNote, 0);
  EXPECT_EQ(record.jumpNewPos, 1);
  // Before the player has taken it, a second press goes on from the order asked for.
  bramblix::apply_song_action(SongAction::kNextOrder, record, mute);
  EXPECT_EQ(record.jumpPosSeq, 13);
  record.jumpNewPos = 0;  // the player took it
  record.seq = 0;
  bramblix::apply_song_action(SongAction::kPreviousOrder, record, mute);
  EXPECT_EQ(record.jumpPosSeq, 0);  // not before the first order
  EXPECT_EQ(record.jumpNewPos, 1);
}

// The part keys jump to where the parts of the show begin (orders 0, 4, 11 and 13), from where
// the song is or from a jump asked for and not yet taken.
TEST(SongFront, PartKeysJumpToThePartsStarts) {
  struct Step {
    int seq;  // the song's order before the key (-1: a jump still pending)
    SongAction action;
    int jump;  // the order asked for, or -1 for none
    const char* note;
  };
  const Step steps[] = {
      {0, SongAction::kNextPart, 4, "order 4: nimbro"},
      {-1, SongAction::kNextPart, 11, "order 11: orbika"},  // quick presses add up
      {12, SongAction::kNextPart, 13, "order 13: vespin"},
      {20, SongAction::kNextPart, -1, "the last part"},
      {12, SongAction::kPreviousPart, 4, "order 4: nimbro"},  // the part before this one
      {-1, SongAction::kPreviousPart, 0, "order 0: astrell"},
      {2, SongAction::kPreviousPart, 0, "order 0: astrell"},  // the first part: its start
      {11, SongAction::kNextOrder, 12, ""},                   // Right stays one order
  };
  TDVTInfo record{};
  bramblix::MuteState mute;
  for (const Step& s : steps) {
    if (s.seq >= 0) {
      record.jumpNewPos = 0;  // the player took the last one
      record.seq = static_cast<std::uint8_t>(s.seq);
    }
    const auto note = bramblix::apply_song_action(s.action, record, mute);
    EXPECT_EQ(note.value_or(""), s.note) << s.seq;
    if (s.jump >= 0) {
      EXPECT_EQ(record.jumpNewPos, 1) << s.seq;
      EXPECT_EQ(record.jumpPosSeq, s.jump) << s.seq;
      EXPECT_EQ(record.jumpPosNote, 0) << s.seq;
    } else {
      EXPECT_EQ(record.jumpNewPos, 0) << s.seq;
    }
  }
}

TEST(SongFront, StateCarriesTheRecordAndTheSongAsHeard) {
  TDVTInfo record{};
  record.seq = 11;
  record.pos = 32;
  record.tickCounter = 123456;
  record.semaphores[0] = 1;
  record.semaphores[17] = 1;
  record.semaphores[255] = 2;
  record.soundVolume = 80;  // not the panel's
  const overlay::SongState s = bramblix::song_state(record, 6, 125);
  EXPECT_EQ(s.seq, 11);
  EXPECT_EQ(s.pos, 32);
  EXPECT_EQ(s.tick_counter, 123456u);
  EXPECT_EQ(s.speed, 6);
  EXPECT_EQ(s.tempo, 125);
  std::array<std::uint8_t, 256> semaphores{};
  semaphores[0] = 1;
  semaphores[17] = 1;
  semaphores[255] = 2;
  EXPECT_EQ(s.semaphores, semaphores);
}

}  // namespace
