// The text console, on the terminal: a current text attribute shown as ANSI colours when
// standard output is a terminal (and NO_COLOR is unset), plain text otherwise; line input from
// standard input; a key poll that never consumes the key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc::console {

inline constexpr std::uint8_t kNormalAttribute = 7;  // light grey on black

void clear_screen();
// Attribute byte: low nibble foreground, high nibble background (DOS colour numbers).
void set_attribute(std::uint8_t attribute);
std::uint8_t attribute();
// Writes text with the current attribute. "\n" ends a line.
void write(std::string_view text);
// Reads one input line without its line end, at most its first 127 characters (what a DOS
// input line holds); false at the end of input.
bool read_line(std::string& line);
// Whether a key is waiting (a key pressed in the window, or input waiting on standard input).
// The key stays waiting. On a terminal, the first poll switches it to unbuffered input without
// echo, and every way out of the program restores it.
bool key_pressed();
// Takes one waiting key, if any (what a later keyboard read would have seen). Returns false
// when none is waiting.
bool take_key();
// The console part of the switch to 80 x 25 text mode: the output window back to the whole
// screen and the attribute back to normal.
void reset_window_and_attribute();
// Whether colours are shown (standard output is a terminal and NO_COLOR is unset).
bool colours_enabled();

}  // namespace pc::console
