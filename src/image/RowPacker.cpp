/*
 * Clears the row, then copies 8-bit indices straight or shifts narrower ones together byte by
 * byte; a width or depth it cannot pack leaves the row zero.
 */
#include "image/RowPacker.h"

#include <algorithm>
#include <cstring>

namespace zentak::image {

void PackIndexRow(const std::uint8_t* indices, std::int32_t width, std::uint16_t bits, std::uint8_t* row,
    std::uint32_t rowBytes)
{
    std::memset(row, 0, rowBytes);
    if (width <= 0 || (bits != 1 && bits != 4 && bits != 8))
        return;
    // Pixels that rowBytes cannot hold are dropped.
    const std::size_t count = std::min<std::size_t>(std::size_t(width), std::size_t(rowBytes) * 8 / bits);
    if (bits == 8) {
        std::memcpy(row, indices, count);
        return;
    }
    // Whole bytes first, then the pixels of the last, partly filled byte.
    const std::size_t perByte = 8 / bits;
    const std::size_t whole = count / perByte;
    const std::uint8_t mask = std::uint8_t((1u << bits) - 1);
    for (std::size_t i = 0; i < whole; ++i, indices += perByte) {
        unsigned byte = 0;
        for (std::size_t k = 0; k < perByte; ++k)
            byte = (byte << bits) | (indices[k] & mask);
        row[i] = std::uint8_t(byte);
    }
    // Five 4-bit pixels give two whole bytes; the fifth is shifted by 8 - 4 * 1 = 4 into the high
    // half of row[2], ORed onto the zero from memset.
    for (std::size_t k = 0; k < count - whole * perByte; ++k)
        row[whole] |= std::uint8_t((indices[k] & mask) << (8 - bits * (k + 1)));
}

} // namespace zentak::image
