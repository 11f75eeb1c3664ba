// The text console on the host's terminal.
#include "pc/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/machine_object.h"
#include "machine/process_state.h"
#include "process/terminal.h"

namespace pc::console {

namespace {
// DOS colour numbers 0..7 in the order of the ANSI colours.
constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string sgr(std::uint8_t attribute) {
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  const int fg_code = (fg < 8 ? 30 : 90) + kAnsiOrder[fg & 7];
  const int bg_code = 40 + kAnsiOrder[bg];
  return "\x1b[0;" + std::to_string(fg_code) + ";" + std::to_string(bg_code) + "m";
}

void emit(const std::string& s) {
  std::fwrite(s.data(), 1, s.size(), stdout);
  std::fflush(stdout);
}

int bytes_waiting_on_stdin() {
  int n = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &n) != 0) return 0;
  return n;
}
}  // namespace

bool colours_enabled() {
  const char* no_color = std::getenv("NO_COLOR");
  return isatty(STDOUT_FILENO) && !(no_color && *no_color);
}

void clear_screen() {
  if (!isatty(STDOUT_FILENO)) return;
  if (colours_enabled()) {
    detail::note_colours_used();
    emit(sgr(detail::process_state().text_attribute));
  }
  emit("\x1b[2J\x1b[H");
}

void set_attribute(std::uint8_t attribute) {
  detail::process_state().text_attribute = attribute;
  if (colours_enabled()) {
    detail::note_colours_used();
    emit(sgr(attribute));
  }
}

std::uint8_t attribute() {
  return detail::process_state().text_attribute;
}

void write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Read a byte at a time from the descriptor, not through stdio: a buffer would swallow what
// follows the line, which the key poll and the programs run next must still find waiting.
bool read_line(std::string& line) {
  line.clear();
  detail::leave_raw_input();  // line input is cooked: echo and editing as the terminal does them
  bool any = false;
  for (;;) {
    char c;
    const ssize_t got = ::read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) break;
    any = true;
    if (c == '\n') break;
    // A DOS input line holds 127 characters; the rest of the line is read and dropped.
    if (line.size() < 127) line.push_back(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

bool key_pressed() {
  if (detail::shared().keys_waiting.load() > 0) return true;
  detail::enter_raw_input();
  return bytes_waiting_on_stdin() > 0;
}

bool take_key() {
  auto& waiting = detail::shared().keys_waiting;
  std::uint32_t n = waiting.load();
  while (n > 0) {
    if (waiting.compare_exchange_weak(n, n - 1)) return true;
  }
  detail::enter_raw_input();
  if (bytes_waiting_on_stdin() <= 0) return false;
  char c;
  return ::read(STDIN_FILENO, &c, 1) == 1;
}

void reset_window_and_attribute() {
  detail::process_state().text_attribute = kNormalAttribute;
  if (colours_enabled()) emit("\x1b[0m");
}

}  // namespace pc::console
