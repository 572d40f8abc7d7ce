#pragma once

#include <cstdint>

namespace zentak::image {

// Packs one row of palette indices into a DIB row of `bits` (1, 4 or 8) bits a
// pixel: the leftmost pixel in the highest bits of the first byte, as the DIB
// format stores them. The rest of the row's `rowBytes`, its padding, is zero.
void PackIndexRow(const std::uint8_t* indices, std::int32_t width, std::uint16_t bits, std::uint8_t* row,
    std::uint32_t rowBytes);

} // namespace zentak::image
