// The keys the window takes for itself, as a pure function of a key press, so the mapping can be
// read and tested as a table. Every key not taken here (modifiers aside) goes to the programs'
// keyboard.
#pragma once

#include <cstdint>

namespace host {

enum class WindowAction {
  kProgramKey,        // for the programs' key poll
  kNothing,           // taken by the window, but does nothing (a modifier, a held toggle)
  kQuit,              // Esc
  kToggleFullScreen,  // F11, Alt+Enter
  kScreenshot,        // F12
  kToggleOverlay,     // F1
  kToggleKeys,        // ?, H: the list of keys over the picture
  kVolumeUp,          // + (also = and the keypad's +)
  kVolumeDown,        // - (also the keypad's -)
  kToggleMute,        // M
  kNextOrder,         // Right
  kPreviousOrder,     // Left
  kNextPart,          // Shift+Right, PageDown
  kPreviousPart,      // Shift+Left, PageUp
  kTogglePause,       // Space, P
};

struct KeyPress {
  std::int32_t key = 0;  // SDL_Keycode
  bool alt = false;      // an Alt key is held
  bool repeat = false;   // the key is held and repeating
  bool shift = false;    // a Shift key is held
};

// What the window does with the key press. A held key repeats volume steps and program keys; a
// held toggle or jump acts once.
WindowAction window_action(const KeyPress& press);

// The lines for --help and the README's list of keys; the window's own list (? or H) shows them
// from the second line on.
extern const char* const kWindowKeysHelp;

}  // namespace host
