#pragma once

#include <cstdint>
#include <optional>

namespace zentak::image {

// The size rules of a packed DIB. A block's sizes are 32-bit numbers; every
// rule here works in 64 bits and gives none for a picture whose sizes do not
// fit in 32 bits (or whose width or height is negative), so that a huge
// picture fails cleanly instead of wrapping round to a small block that its
// rows would overrun.
namespace dib_layout {

    // Entries of the colour table: by the bit count alone.
    constexpr std::uint16_t ColorCount(std::uint16_t bitCount)
    {
        switch (bitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
        }
    }

    constexpr std::uint16_t ColorTableBytes(std::uint16_t bitCount) { return ColorCount(bitCount) * 4; }

    // Bytes of one row: its bits filled out to whole 32-bit words.
    std::optional<std::uint32_t> Stride(std::int32_t width, std::uint16_t bitCount);

    // stride x height.
    std::optional<std::uint32_t> ImageBytes(std::int32_t width, std::int32_t height, std::uint16_t bitCount);

    // A 40-byte header, the full colour table and the rows.
    std::optional<std::uint32_t> BlockBytes(std::int32_t width, std::int32_t height, std::uint16_t bitCount);

} // namespace dib_layout
} // namespace zentak::image
