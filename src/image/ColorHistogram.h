#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/ColorReducer.h"

namespace zentak::image {

// The colour statistics a palette is fitted to. Colour space is divided into
// cells of 4 × 4 × 4 colours (6 bits a channel); each cell keeps the number of
// its pixels and their channel sums, which is all that the box cut and
// Lloyd's passes need. Bands of rows are counted on threads side by side. The distinct colours themselves are
// kept only while there are few of them, so that a picture that fits the
// table can be reproduced exactly.
class ColorHistogram {
public:
    static constexpr int kCellBits = 6;
    static constexpr int kCellsPerChannel = 1 << kCellBits;
    static constexpr std::size_t kCellCount = std::size_t(1) << (3 * kCellBits);

    struct Cell {
        std::uint64_t count = 0;
        std::uint64_t red = 0;  // channel sums
        std::uint64_t green = 0;
        std::uint64_t blue = 0;
    };

    static std::uint32_t CellOf(std::uint32_t rgb)
    {
        constexpr unsigned drop = 8 - kCellBits;
        return ((rgb >> (16 + drop)) & (kCellsPerChannel - 1)) << (2 * kCellBits)
            | ((rgb >> (8 + drop)) & (kCellsPerChannel - 1)) << kCellBits | ((rgb & 0xff) >> drop);
    }

    // Counts `source`, remembering its distinct colours while there are at
    // most `distinctLimit` of them.
    ColorHistogram(const RgbImage& source, std::size_t distinctLimit);

    // Indexed by CellOf.
    const std::vector<Cell>& Cells() const { return m_cells; }
    // The cells that hold at least one pixel, in ascending order.
    const std::vector<std::uint32_t>& OccupiedCells() const { return m_occupied; }
    // True when the picture has at most `distinctLimit` colours; they are then
    // DistinctColors(), in ascending order of value.
    bool HasFewColors() const { return m_fewColors; }
    const std::vector<std::uint32_t>& DistinctColors() const { return m_distinct; }

private:
    std::vector<Cell> m_cells;
    std::vector<std::uint32_t> m_occupied;
    bool m_fewColors = true;
    std::vector<std::uint32_t> m_distinct;
};

}  // namespace zentak::image
