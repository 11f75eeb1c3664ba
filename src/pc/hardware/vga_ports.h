// The VGA's ports as the machine's devices reach them (inp and outp go through the devices).
#pragma once

#include <cstdint>

namespace pc::detail {

std::uint8_t vga_in(std::uint16_t port);
void vga_out(std::uint16_t port, std::uint8_t value);

}  // namespace pc::detail
