#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "image/DeviceBitmap.h"

namespace zentak::image {

// Finds the palette entry (at most 256) nearest to a colour in squared RGB
// distance, the lowest index among equally near entries.
//
// Each histogram cell (ColorHistogram::CellOf) gets the list of entries that
// can be nearest to some colour inside it: an entry whose least distance to
// the cell exceeds the smallest greatest distance of any entry never wins
// there. A query then only compares its colour, in full 8-bit precision,
// with the few entries of its cell's list, so the answer is exact. Lists are
// made for the cells named at construction (first for coarse cells from all
// entries, then for each fine cell from its coarse cell's list); any other
// cell is answered by comparing every entry.
class NearestColorSearch {
public:
    NearestColorSearch(const std::vector<PaletteColor>& palette, const std::vector<std::uint32_t>& cells);

    std::uint32_t Nearest(std::uint32_t rgb) const;

private:
    // Per cell: where its list starts in m_candidates and how long it is
    // (0 for a cell without a list), side by side so that a query touches
    // one place.
    struct CellList {
        std::uint32_t start;
        std::uint32_t length;
    };

    // Makes the candidate lists of `cells` (boxes of `bits` a channel), each
    // chosen from the entries that `choices` names for the cell; returns the
    // lists back to back and sets each cell's start and length.
    std::vector<std::uint8_t> BuildLists(const std::vector<std::uint32_t>& cells, int bits,
        const std::function<void(std::uint32_t, const std::uint8_t*&, std::size_t&)>& choices,
        std::vector<CellList>& lists) const;
    std::uint32_t NearestAmong(std::uint32_t rgb, const std::uint8_t* entries, std::uint32_t count) const;

    std::vector<PaletteColor> m_palette;
    std::vector<std::uint8_t> m_allEntries;
    std::vector<CellList> m_lists;
    std::vector<std::uint8_t> m_candidates;
};

} // namespace zentak::image
