#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "image/PackedDibView.h"

namespace zentak::image {

// Converts the rows of a packed DIB of 1, 4, 8, 16, 24 or 32 bits into rows
// of a 16-, 24- or 32-bit BI_RGB DIB of the same width: palette pictures
// through their own colour table, 16 bits as 5-5-5 (rounded when made from
// 8-bit channels, spread evenly when made into them). The pair of formats is
// chosen once, so each row is a single pass of one tight loop; rows of the
// same depth are copied in bulk.
class DibRowConverter {
public:
    // A converter from the rows of `source` to `targetBitCount` bits, or none
    // when the target is not 16, 24 or 32 bits.
    static std::optional<DibRowConverter> Between(const PackedDibView& source, std::uint16_t targetBitCount);

    // Writes the pixels of one target row; the row's padding is left alone.
    void Convert(const std::uint8_t* sourceRow, std::uint8_t* targetRow) const
    {
        m_kernel(sourceRow, targetRow, m_width, m_lut.data());
    }

    using Kernel = void (*)(
        const std::uint8_t* source, std::uint8_t* target, std::int32_t width, const std::uint32_t* lut);

private:
    DibRowConverter() = default;

    Kernel m_kernel = nullptr;
    std::int32_t m_width = 0;
    // Palette sources: the target pixel of each colour-table entry.
    std::array<std::uint32_t, 256> m_lut {};
};

} // namespace zentak::image
