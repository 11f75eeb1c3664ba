// Arbitrary bytes as the loader's typed answers, split into lines the way the console reads
// them: the menu answer is read as the run-time reads a number, and for a card the file the
// loader would write is always one the player reads back with the answers as typed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "loader/answers.h"
#include "loader/options_text.h"
#include "player/vto_options.h"

namespace {

// The console's line input: lines end at LF, hold at most 127 characters, lose a final CR.
std::vector<std::string> console_lines(std::string_view input) {
  std::vector<std::string> lines;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    std::string line(input.substr(0, std::min<std::size_t>(end, 127)));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto lines = console_lines({reinterpret_cast<const char*>(data), size});
  std::size_t next = 0;
  loader::MenuAnswer menu;
  while (menu.result == loader::NumberRead::kBlankLine && next < lines.size()) {
    menu = loader::ReadWholeNumber(lines[next++]);
  }
  if (menu.result != loader::NumberRead::kNumber || !loader::IsCardChoice(menu.value)) return 0;

  std::string answers[3];
  for (std::string& answer : answers) {
    if (next < lines.size()) answer = loader::CutShortAnswer(lines[next++]);
    if (answer.size() > loader::kShortAnswerLength) __builtin_trap();
  }
  const std::string text = loader::MakeOptionsText(menu.value, answers[0], answers[1], answers[2]);
  const player::VtoResult read = player::parse_vto(text);
  if (!read.options) __builtin_trap();  // the loader wrote a file the player refuses
  const char* devices[] = {"", "GUS", "DMA-SB-STEREO", "DMA-SB-MONO"};
  if (read.options->device != devices[menu.value] ||
      read.options->port != trim("$2" + answers[0] + "0") ||
      read.options->irq != trim(answers[1]) || read.options->dma != trim(answers[2])) {
    __builtin_trap();
  }
  return 0;
}
