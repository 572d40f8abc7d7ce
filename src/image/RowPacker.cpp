#include "image/RowPacker.h"

#include <algorithm>
#include <cstring>

namespace zentak::image {

void PackIndexRow(const std::uint8_t* indices, std::int32_t width, std::uint16_t bits, std::uint8_t* row,
    std::uint32_t rowBytes)
{
    std::memset(row, 0, rowBytes);
    if (width <= 0)
        return;
    const std::size_t count = std::min<std::size_t>(std::size_t(width), std::size_t(rowBytes) * 8 / bits);
    switch (bits) {
    case 8:
        std::memcpy(row, indices, count);
        break;
    case 4:
        for (std::size_t x = 0; x < count; ++x)
            row[x / 2] |= std::uint8_t((indices[x] & 0x0f) << (x % 2 == 0 ? 4 : 0));
        break;
    case 1:
        for (std::size_t x = 0; x < count; ++x)
            row[x / 8] |= std::uint8_t((indices[x] & 1) << (7 - x % 8));
        break;
    default:
        break;
    }
}

} // namespace zentak::image
