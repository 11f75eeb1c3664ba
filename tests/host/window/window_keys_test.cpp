// The window's keys as a table: which it takes for itself, which go to the programs. No window
// needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include "window/window_keys.h"

namespace {

using host::WindowAction;

// Runs each row of the table through host::window_action, which gets the key, Alt, repeat and
// Shift as plain values, so no event queue or display takes part.
TEST(WindowKeys, TakesItsOwnKeysAndLeavesTheRestToThePrograms) {
  struct Case {
    const char* what;
    // SDL's key code names the key without its modifiers, so the question mark is SDLK_SLASH with
    // shift set, and the same code without shift goes to the program.
    SDL_Keycode key;
    bool alt;
    bool repeat;
    WindowAction expected;
    // Stays last with a default, since rows are filled by position and those without Shift leave
    // it out.
    bool shift = false;
  };
  // A held key acts by its kind. Letters go on repeating to the program and plus goes on raising
  // the volume, but a toggle such as M or a step such as Right gives kNothing on a repeat, so
  // holding it acts once. Shift turns an arrow's step by order into a step by part, as PageUp and
  // PageDown do alone.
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
      {"PageDown", SDLK_PAGEDOWN, false, false, WindowAction::kNextPart},
      {"Shift+Right", SDLK_RIGHT, false, false, WindowAction::kNextPart, true},
      {"Shift+Left", SDLK_LEFT, false, false, WindowAction::kPreviousPart, true},
      {"Shift+Right held", SDLK_RIGHT, false, true, WindowAction::kNothing, true},
      {"Left", SDLK_LEFT, false, false, WindowAction::kPreviousOrder},
      {"PageUp", SDLK_PAGEUP, false, false, WindowAction::kPreviousPart},
      {"? (Shift+/)", SDLK_SLASH, false, false, WindowAction::kToggleKeys, true},
      {"/ alone", SDLK_SLASH, false, false, WindowAction::kProgramKey},
      {"H", SDLK_h, false, false, WindowAction::kToggleKeys},
      {"H held", SDLK_h, false, true, WindowAction::kNothing},
      {"Right held", SDLK_RIGHT, false, true, WindowAction::kNothing},
      {"Space", SDLK_SPACE, false, false, WindowAction::kTogglePause},
      {"P", SDLK_p, false, false, WindowAction::kTogglePause},
  };
  for (const Case& c : cases) {
    // The braces follow the order key, alt, repeat, shift. Swapping two of the flags would still
    // compile, as all three are bool. A failed row is named by its text and the remaining rows
    // still run.
    EXPECT_EQ(host::window_action({c.key, c.alt, c.repeat, c.shift}), c.expected) << c.what;
  }
}

}  // namespace
