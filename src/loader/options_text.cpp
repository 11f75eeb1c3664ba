#include "loader/options_text.h"

namespace loader {

namespace {

// The player's output device for each card of the menu, numbered from 1.
constexpr std::string_view kDevices[] = {"", "/d:GUS", "/d:DMA-SB-STEREO", "/d:DMA-SB-MONO"};

constexpr std::string_view kLineEnd = "\r\n";

void AddLine(std::string& text, std::string_view start, std::string_view answer = {},
             std::string_view end = {}) {
  text.append(start).append(answer).append(end).append(kLineEnd);
}

}  // namespace

bool IsCardChoice(std::uint8_t card) {
  return card >= 1 && card <= 3;
}

std::string MakeOptionsText(std::uint8_t card, std::string_view port, std::string_view irq,
                            std::string_view dma) {
  std::string text;
  AddLine(text, IsCardChoice(card) ? kDevices[card] : kDevices[0]);
  AddLine(text, "/f:22050");
  // The prompt asks for the middle digit x of a port 2x0.
  AddLine(text, "/port: $2", port, "0");
  AddLine(text, "/irq:", irq);
  AddLine(text, "/dma:", dma);
  AddLine(text, "/v:80");
  AddLine(text, "");
  AddLine(text, "  ASTRELLC.MOD  /sh:RUNDALE.EXE");
  return text;
}

}  // namespace loader
