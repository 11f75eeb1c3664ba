#include "loader/loader.h"

#include <cstdint>
#include <string>

#include "loader/answers.h"
#include "loader/options_text.h"
#include "loader/runtime_error.h"
#include "pc/console.h"
#include "pc/dos.h"

namespace loader {

namespace {

constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kLightGrey = 7;
constexpr std::uint8_t kDarkGrey = 8;

// The answers of the dialogue.
std::uint8_t Card = 0;
std::string PortAnswer;
std::string IrqAnswer;
std::string DmaAnswer;

void ShowMenu() {
  pc::console::clear_screen();
  pc::console::set_attribute(kWhite);
  pc::console::write("ZIPPLET BRAMBLIX LOADER V0.314159265358979323846264338327950");
  pc::console::set_attribute(kLightGrey);
  pc::console::write("28");
  pc::console::set_attribute(kDarkGrey);
  pc::console::write("84...\n");
  pc::console::write("\n");
  pc::console::write("Pick a card, any card...\n");
  pc::console::write("1- GUS ROX\n");
  pc::console::write("2- SB PRO SUX\n");
  pc::console::write("3- SB MONO SUXXXX\n");
  pc::console::write("\n");
}

// Reads the menu answer from the next line that is not blank. At the end of the input before
// any number, the answer stays blank: no card.
MenuAnswer ReadMenuAnswer() {
  std::string line;
  MenuAnswer answer;
  while (answer.result == NumberRead::kBlankLine && pc::console::read_line(line)) {
    answer = ReadWholeNumber(line);
  }
  return answer;
}

// Asks for one short answer; the end of the input counts as an empty answer.
std::string AskShortAnswer(const char* prompt) {
  pc::console::write(prompt);
  std::string line;
  if (!pc::console::read_line(line)) return {};
  return CutShortAnswer(line);
}

}  // namespace

int RunLoader() {
  ShowMenu();
  const MenuAnswer answer = ReadMenuAnswer();
  if (answer.result == NumberRead::kNotANumber) {
    ReportRuntimeError(kInvalidNumericFormat, "the menu answer must be the number 1, 2 or 3");
    return kInvalidNumericFormat;
  }
  if (answer.result == NumberRead::kBlankLine) return 1;
  Card = answer.value;
  if (!IsCardChoice(Card)) return 1;

  PortAnswer = AskShortAnswer("Enter GUS port (2x0): ");
  IrqAnswer = AskShortAnswer("Enter GUS irq: ");
  DmaAnswer = AskShortAnswer("Enter GUS DMA: ");

  // An existing options file in any case of its name is the one replaced.
  const std::string name = pc::dos::find_file(kOptionsFileName).value_or(kOptionsFileName);
  const pc::dos::ReplaceResult result =
      pc::dos::replace_file(name, MakeOptionsText(Card, PortAnswer, IrqAnswer, DmaAnswer));
  if (result.error != 0) {
    ReportRuntimeError(result.error, result.reason);
    return result.error;
  }
  return 0;
}

}  // namespace loader
