/*
 * Maps a key press to a window action in two steps, keeping no state between presses. own_action
 * chooses by key, Alt and Shift as if the press were fresh, and window_action then drops the
 * repeats of actions that should happen once per press. What the window does not claim comes out
 * as kProgramKey.
 */
#include "window_keys.h"

#include <SDL.h>

namespace host {

namespace {

// Swallowed on their own, so that holding Shift for Shift+Right does not also send a key to the
// programs.
bool is_modifier(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

// The window's own keys, before a repeat is looked at.
WindowAction own_action(const KeyPress& press) {
  switch (press.key) {
    case SDLK_ESCAPE:
      return WindowAction::kQuit;
    case SDLK_F11:
      return WindowAction::kToggleFullScreen;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Enter alone belongs to the programs; only with Alt does the window take it.
      return press.alt ? WindowAction::kToggleFullScreen : WindowAction::kProgramKey;
    case SDLK_F12:
      return WindowAction::kScreenshot;
    case SDLK_F1:
      return WindowAction::kToggleOverlay;
    case SDLK_PLUS:
    // Shift is not looked at here, so the key raises the volume with or without it.
    case SDLK_EQUALS:  // + without Shift on most layouts
    case SDLK_KP_PLUS:
      return WindowAction::kVolumeUp;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return WindowAction::kVolumeDown;
    // SDL's keycode for a letter is the lower-case one even with Shift held, so this matches M as
    // well.
    case SDLK_m:
      return WindowAction::kToggleMute;
    case SDLK_RIGHT:
      return press.shift ? WindowAction::kNextPart : WindowAction::kNextOrder;
    case SDLK_LEFT:
      return press.shift ? WindowAction::kPreviousPart : WindowAction::kPreviousOrder;
    case SDLK_PAGEDOWN:
      return WindowAction::kNextPart;
    case SDLK_PAGEUP:
      return WindowAction::kPreviousPart;
    case SDLK_QUESTION:  // where a layout has a key of its own for it
    case SDLK_h:
      return WindowAction::kToggleKeys;
    case SDLK_SLASH:  // ? is Shift+/ on most layouts
      // SDL reports the unshifted key, so Shift has to be tested to tell ? from a plain slash,
      // which goes to the programs.
      return press.shift ? WindowAction::kToggleKeys : WindowAction::kProgramKey;
    case SDLK_SPACE:
    case SDLK_p:
      return WindowAction::kTogglePause;
    default:
      return is_modifier(press.key) ? WindowAction::kNothing : WindowAction::kProgramKey;
  }
}

}  // namespace

WindowAction window_action(const KeyPress& press) {
  const WindowAction action = own_action(press);
  // A held F11 toggles on its first press and then gives kNothing, while a held + keeps returning
  // kVolumeUp. A new action is dropped on repeat unless it is added to the cases below.
  if (!press.repeat) return action;
  switch (action) {
    case WindowAction::kProgramKey:  // the keyboard's typematic repeated them
    case WindowAction::kVolumeUp:
    case WindowAction::kVolumeDown:
      return action;
    default:
      return WindowAction::kNothing;
  }
}

// Written by hand beside own_action, so a changed key has to be changed here too. The heading must
// remain a single line, because the window's own list starts from the second.
const char* const kWindowKeysHelp =
    "Keys in the window:\n"
    "  F1               the sync overlay (record, song, semaphores, DAC, clocks) on and off\n"
    "  F11, Alt+Enter   full screen on and off\n"
    "  ?, H             this list of keys over the picture, on and off\n"
    "  F12              screenshot pair (4:3 and 320x200) into the screenshot folder\n"
    "  + / -            master volume up / down by 10 %\n"
    "  M                mute and unmute\n"
    "  Right / Left     the song one order forward / back\n"
    "  Shift+Right      the start of the next part (also PageDown)\n"
    "  Shift+Left       the start of the previous part (also PageUp)\n"
    "  Space, P         pause and resume (the clock, the music and the programs)\n"
    "  Esc              end the show\n"
    "  any other key    goes to the running program\n";

}  // namespace host
