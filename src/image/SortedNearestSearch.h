#pragma once

#include <cstdint>
#include <vector>

#include "image/DeviceBitmap.h"

namespace zentak::image {

// Finds the palette entry nearest to a colour in squared RGB distance, the
// lowest index among equally near entries, without any preparation per
// colour, for callers that ask once per colour (Lloyd's passes). Entries are
// sorted by R+G+B, and since |ΔR+ΔG+ΔB|² ≤ 3·(ΔR²+ΔG²+ΔB²) the search stops on
// each side once that bound exceeds the best distance found. A good first
// guess (the entry a colour had in the previous pass) makes that bound tight
// from the start.
class SortedNearestSearch {
public:
    explicit SortedNearestSearch(const std::vector<PaletteColor>& palette);

    std::uint32_t Nearest(std::uint32_t rgb, std::uint32_t guess) const;

private:
    struct Entry {
        std::int32_t sum;
        std::int32_t red;
        std::int32_t green;
        std::int32_t blue;
        std::uint32_t index;
    };
    static constexpr int kSums = 3 * 255 + 1;

    std::vector<PaletteColor> m_palette;
    std::vector<Entry> m_entries;
    // m_firstAtOrAbove[s]: the first sorted entry whose sum is at least s.
    std::vector<std::uint32_t> m_firstAtOrAbove;
};

} // namespace zentak::image
