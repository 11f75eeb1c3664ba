// The module player's options file "BRAMBLIX.VTO": eight lines, each ended by CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace loader {

inline constexpr const char* kOptionsFileName = "BRAMBLIX.VTO";

// Whether a menu answer names a card (1 GUS, 2 Sound Blaster Pro in stereo, 3 mono Sound Blaster).
bool IsCardChoice(std::uint8_t card);

// The whole file for a card chosen from the menu (1, 2 or 3) and the three answers as typed.
std::string MakeOptionsText(std::uint8_t card, std::string_view port, std::string_view irq,
                            std::string_view dma);

}  // namespace loader
