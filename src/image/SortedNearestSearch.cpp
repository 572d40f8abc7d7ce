/*
 * Sorts the palette's entries by channel sum and tables where each sum begins, so a query can
 * start among entries of similar sum and walk outwards both ways. The guess and both walks share
 * the best distance so far, and each walk ends at the first entry too far off to match it.
 */
#include "image/SortedNearestSearch.h"

#include <algorithm>

namespace zentak::image {

SortedNearestSearch::SortedNearestSearch(const std::vector<PaletteColor>& palette)
    : m_palette(palette)
    , m_firstAtOrAbove(kSums + 1)
{
    m_entries.reserve(palette.size());
    for (std::uint32_t i = 0; i < palette.size(); ++i) {
        const PaletteColor& c = palette[i];
        m_entries.push_back(Entry { c.red + c.green + c.blue, c.red, c.green, c.blue, i });
    }
    std::sort(m_entries.begin(), m_entries.end(),
        [](const Entry& a, const Entry& b) { return a.sum != b.sum ? a.sum < b.sum : a.index < b.index; });
    // The sums ascend, so one pass of e fills the table; sums above the largest entry get the
    // list's size, an end position.
    std::size_t e = 0;
    for (int s = 0; s <= kSums; ++s) {
        while (e < m_entries.size() && m_entries[e].sum < s)
            ++e;
        m_firstAtOrAbove[std::size_t(s)] = std::uint32_t(e);
    }
}

std::uint32_t SortedNearestSearch::Nearest(std::uint32_t rgb, std::uint32_t guess) const
{
    if (m_entries.empty())
        return 0;
    const std::int32_t r = std::int32_t((rgb >> 16) & 0xff), g = std::int32_t((rgb >> 8) & 0xff),
                       b = std::int32_t(rgb & 0xff);
    const std::int32_t sum = r + g + b;
    std::int32_t bestDistance = 0x7fffffff;
    std::uint32_t bestIndex = 0;
    const auto consider = [&](std::int32_t er, std::int32_t eg, std::int32_t eb, std::uint32_t index) {
        const std::int32_t dr = er - r, dg = eg - g, db = eb - b;
        const std::int32_t d = dr * dr + dg * dg + db * db;
        // The index test makes the result independent of the order of visits, and so of the guess.
        if (d < bestDistance || (d == bestDistance && index < bestIndex)) {
            bestDistance = d;
            bestIndex = index;
        }
    };
    if (guess < m_palette.size()) {
        const PaletteColor& c = m_palette[guess];
        consider(c.red, c.green, c.blue, guess);
    }
    // An entry whose sum differs by delta is at least delta²/3 away; entries
    // exactly as far as the best one must still be seen for the lowest index.
    const auto beyondReach = [&](const Entry& e) {
        // With a best distance of 12 the limit is 36: a delta of 6 is still looked at, a delta of
        // 7 ends the walk.
        const std::int64_t delta = e.sum - sum;
        return delta * delta > 3 * std::int64_t(bestDistance);
    };
    const std::size_t start = m_firstAtOrAbove[std::size_t(sum)];
    for (std::size_t i = start; i < m_entries.size() && !beyondReach(m_entries[i]); ++i)
        consider(m_entries[i].red, m_entries[i].green, m_entries[i].blue, m_entries[i].index);
    // Testing i before the decrement takes effect lets the unsigned index stop after entry 0.
    for (std::size_t i = start; i-- > 0 && !beyondReach(m_entries[i]);)
        consider(m_entries[i].red, m_entries[i].green, m_entries[i].blue, m_entries[i].index);
    return bestIndex;
}

} // namespace zentak::image
