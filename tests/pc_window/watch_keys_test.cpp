// Watching the show: the window's keys as a table, what they do to the player's record, the
// sync overlay's snapshot of a known record, and the window's title. No window needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "song_keys.h"
#include "sync_view.h"
#include "window_keys.h"

namespace {

using pc::WindowAction;

TEST(WindowKeys, TakesItsOwnKeysAndLeavesTheRestToThePrograms) {
  struct Case {
    const char* what;
    SDL_Keycode key;
    bool alt;
    bool repeat;
    WindowAction expected;
  };
  const Case cases[] = {
      {"a letter", SDLK_a, false, false, WindowAction::kProgramKey},
      {"a held letter", SDLK_a, false, true, WindowAction::kProgramKey},
      {"Enter", SDLK_RETURN, false, false, WindowAction::kProgramKey},
      {"shift alone", SDLK_LSHIFT, false, false, WindowAction::kNothing},
      {"Esc", SDLK_ESCAPE, false, false, WindowAction::kQuit},
      {"F11", SDLK_F11, false, false, WindowAction::kToggleFullScreen},
      {"Alt+Enter", SDLK_RETURN, true, false, WindowAction::kToggleFullScreen},
      {"Alt+keypad Enter", SDLK_KP_ENTER, true, false, WindowAction::kToggleFullScreen},
      {"Alt+Enter held", SDLK_RETURN, true, true, WindowAction::kNothing},
      {"F12", SDLK_F12, false, false, WindowAction::kScreenshot},
      {"F12 held", SDLK_F12, false, true, WindowAction::kNothing},
      {"F1", SDLK_F1, false, false, WindowAction::kToggleOverlay},
      {"+", SDLK_PLUS, false, false, WindowAction::kVolumeUp},
      {"= (+ without shift)", SDLK_EQUALS, false, false, WindowAction::kVolumeUp},
      {"keypad +", SDLK_KP_PLUS, false, false, WindowAction::kVolumeUp},
      {"+ held", SDLK_PLUS, false, true, WindowAction::kVolumeUp},
      {"-", SDLK_MINUS, false, false, WindowAction::kVolumeDown},
      {"keypad -", SDLK_KP_MINUS, false, false, WindowAction::kVolumeDown},
      {"M", SDLK_m, false, false, WindowAction::kToggleMute},
      {"M held", SDLK_m, false, true, WindowAction::kNothing},
      {"Right", SDLK_RIGHT, false, false, WindowAction::kNextOrder},
      {"PageDown", SDLK_PAGEDOWN, false, false, WindowAction::kNextOrder},
      {"Left", SDLK_LEFT, false, false, WindowAction::kPreviousOrder},
      {"PageUp", SDLK_PAGEUP, false, false, WindowAction::kPreviousOrder},
      {"Right held", SDLK_RIGHT, false, true, WindowAction::kNothing},
      {"Space", SDLK_SPACE, false, false, WindowAction::kTogglePause},
      {"P", SDLK_p, false, false, WindowAction::kTogglePause},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::window_action({c.key, c.alt, c.repeat}), c.expected) << c.what;
  }
}

TEST(SongKeys, VolumeStepsMuteAndJumpsGoThroughTheRecord) {
  TDVTInfo record{};
  record.soundVolume = 85;  // /v:85
  record.seq = 11;
  pc::MuteState mute;
  struct Step {
    WindowAction action;
    int volume;        // soundVolume afterwards
    const char* note;  // "" for none
  };
  const Step steps[] = {
      {WindowAction::kVolumeUp, 90, "volume 90 %"},  // to the next step of ten
      {WindowAction::kVolumeUp, 100, "volume 100 %"},
      {WindowAction::kVolumeUp, 100, "volume 100 %"},  // full stays full
      {WindowAction::kToggleMute, 0, "muted"},
      {WindowAction::kToggleMute, 100, "volume 100 %"},
      {WindowAction::kVolumeDown, 90, "volume 90 %"},
      {WindowAction::kToggleMute, 0, "muted"},
      {WindowAction::kVolumeDown, 80, "volume 80 %"},  // a step while muted unmutes
  };
  for (const Step& s : steps) {
    const auto note = pc::apply_song_action(s.action, record, mute);
    EXPECT_EQ(record.soundVolume, s.volume);
    EXPECT_EQ(note.value_or(""), s.note);
  }
  for (int i = 0; i < 9; ++i) pc::apply_song_action(WindowAction::kVolumeDown, record, mute);
  EXPECT_EQ(record.soundVolume, 0);  // and no lower

  // A jump as a program makes it: order and row first, the request last.
  record.jumpPosNote = 17;
  EXPECT_FALSE(pc::apply_song_action(WindowAction::kNextOrder, record, mute));
  EXPECT_EQ(record.jumpPosSeq, 12);
  EXPECT_EQ(record.jumpPosNote, 0);
  EXPECT_EQ(record.jumpNewPos, 1);
  // Before the player has taken it, a second press goes on from the order asked for.
  pc::apply_song_action(WindowAction::kNextOrder, record, mute);
  EXPECT_EQ(record.jumpPosSeq, 13);
  record.jumpNewPos = 0;  // the player took it
  record.seq = 0;
  pc::apply_song_action(WindowAction::kPreviousOrder, record, mute);
  EXPECT_EQ(record.jumpPosSeq, 0);  // not before the first order
  EXPECT_EQ(record.jumpNewPos, 1);
}

TEST(SyncView, SnapshotCarriesTheRecordAndTheSongAsHeard) {
  TDVTInfo record{};
  record.seq = 11;
  record.pos = 32;
  record.tickCounter = 123456;
  record.semaphores[0] = 1;
  record.semaphores[17] = 1;
  record.semaphores[255] = 2;
  record.soundVolume = 80;  // not the panel's
  const overlay::SyncSnapshot s = pc::sync_snapshot(record, 6, 125);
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

TEST(SyncView, TitleNamesTheProgramAndThePosition) {
  EXPECT_EQ(pc::window_title("orbika.exe", 11, 32), "bramblix \u2014 orbika.exe \u2014 11:32");
  EXPECT_EQ(pc::window_title("rundale.exe", 4, 5), "bramblix \u2014 rundale.exe \u2014 4:05");
  EXPECT_EQ(pc::window_title("spinring.exe", std::nullopt, std::nullopt),
            "bramblix \u2014 spinring.exe");  // a program on its own: no song
  EXPECT_EQ(pc::window_title("", 0, 0), "bramblix \u2014 0:00");
}

TEST(SyncView, CopyRateCountsPerSecondOfMachineTime) {
  pc::CopyRate rate;
  EXPECT_EQ(rate.update(100, 0), 0);
  EXPECT_EQ(rate.update(110, 250'000'000), 0);  // under half a second: not yet
  EXPECT_DOUBLE_EQ(rate.update(135, 500'000'000), 70);
  EXPECT_DOUBLE_EQ(rate.update(140, 600'000'000), 70);  // held until the next half second
  EXPECT_NEAR(rate.update(140, 1'100'000'000), 5 / 0.6, 1e-9);
}

}  // namespace
