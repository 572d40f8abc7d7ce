#pragma once

#include <cstdint>
#include <span>

#include "res/CommandIds.h"

namespace zentak::res {

// Keys by their virtual-key numbers: letters are their capital ASCII code,
// function keys start at 0x70 for F1.
inline constexpr std::uint16_t VK_F1 = 0x70;
inline constexpr std::uint16_t VK_F10 = 0x79;

struct Accelerator {
    std::uint16_t virtualKey = 0;
    bool control = false;
    bool shift = false;
    CommandId command = ID_SEPARATOR;
};

// The main window's accelerator table (resource 128).
std::span<const Accelerator> MainAccelerators();

} // namespace zentak::res
