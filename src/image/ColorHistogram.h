#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/ColorReducer.h"

namespace zentak::image {

struct ColorCount {
    std::uint32_t rgb; // 0x00RRGGBB
    std::uint32_t count; // pixels of that colour
};

// The colour statistics a palette is fitted to, counted by bands of rows on
// threads side by side.
//
// The distinct colours, with their pixel counts, are kept while there are at
// most `exactLimit` of them: a picture that fits the table is then reproduced
// exactly, and the box cut and Lloyd's passes can tell apart close colours (a
// background and a slightly lighter panel). Screen contents rarely have more;
// photographs do, and for them colour space is divided into cells of
// 4 × 4 × 4 colours (6 bits a channel), each keeping the number of its pixels
// and their channel sums. The occupied cells are known in either case: they
// are where the nearest-entry lists are needed.
class ColorHistogram {
public:
    static constexpr int kCellBits = 6;
    static constexpr int kCellsPerChannel = 1 << kCellBits;
    static constexpr std::size_t kCellCount = std::size_t(1) << (3 * kCellBits);

    struct Cell {
        std::uint64_t count = 0;
        std::uint64_t red = 0; // channel sums
        std::uint64_t green = 0;
        std::uint64_t blue = 0;
    };

    static std::uint32_t CellOf(std::uint32_t rgb)
    {
        constexpr unsigned drop = 8 - kCellBits;
        return ((rgb >> (16 + drop)) & (kCellsPerChannel - 1)) << (2 * kCellBits)
            | ((rgb >> (8 + drop)) & (kCellsPerChannel - 1)) << kCellBits | ((rgb & 0xff) >> drop);
    }

    ColorHistogram(const RgbImage& source, std::size_t exactLimit);

private:
    bool CountExactColors(const RgbImage& source, std::size_t exactLimit);
    void CellsFromExactColors();
    void CountCells(const RgbImage& source);

public:
    // The cells that hold at least one pixel (by CellOf), in ascending order,
    // and their counts: Cells()[i] belongs to OccupiedCells()[i].
    const std::vector<std::uint32_t>& OccupiedCells() const { return m_occupied; }
    const std::vector<Cell>& Cells() const { return m_cells; }
    // True when the picture has at most `exactLimit` colours; they are then
    // ExactColors(), in ascending order of value.
    bool HasExactColors() const { return m_exact; }
    const std::vector<ColorCount>& ExactColors() const { return m_colors; }

private:
    std::vector<Cell> m_cells;
    std::vector<std::uint32_t> m_occupied;
    bool m_exact = true;
    std::vector<ColorCount> m_colors;
};

} // namespace zentak::image
