/*
 * Answers nearest-entry queries from short candidate lists worked out once per colour cell. The
 * constructor numbers the entries, builds lists for coarse cells of 4 bits a channel and then
 * draws each fine cell's list from its coarse one. Nearest looks up the colour's cell and compares
 * distances only where more than one candidate is left or the cell has no list. The lists keep
 * their entries in ascending order through both steps, and the lowest-index rule for equal
 * distances rests on that.
 */
#include "image/NearestColorSearch.h"

#include <algorithm>
#include <array>

#include "image/ColorHistogram.h"
#include "image/ParallelBands.h"

namespace zentak::image {

namespace {

    // An axis-aligned box of colours, bounds inclusive.
    struct ColorBox {
        std::array<std::int32_t, 3> low;
        std::array<std::int32_t, 3> high;
    };

    // Unpacks a cell number, red in the highest bits, into the range of 8-bit values that each
    // channel covers. With 4 bits a channel a side is 16, so cell 0x123 spans red 16 to 31, green
    // 32 to 47 and blue 48 to 63.
    ColorBox BoxOfCell(std::uint32_t cell, int bits)
    {
        const std::int32_t side = 1 << (8 - bits);
        const std::uint32_t mask = (1u << bits) - 1;
        ColorBox box {};
        const std::array<std::uint32_t, 3> index { (cell >> (2 * bits)) & mask, (cell >> bits) & mask,
            cell & mask };
        for (int c = 0; c < 3; ++c) {
            box.low[c] = std::int32_t(index[c]) * side;
            box.high[c] = box.low[c] + side - 1;
        }
        return box;
    }

    // Appends to `out` the entries among `entries` that can be nearest to some
    // colour of `box`, keeping their order.
    void CandidatesFor(const ColorBox& box, const std::vector<PaletteColor>& palette,
        const std::uint8_t* entries, std::size_t count, std::vector<std::uint8_t>& out)
    {
        thread_local std::vector<std::int32_t> least;
        least.resize(count);
        std::int32_t bound = 0x7fffffff;
        for (std::size_t i = 0; i < count; ++i) {
            const PaletteColor& p = palette[entries[i]];
            const std::array<std::int32_t, 3> v { p.red, p.green, p.blue };
            std::int32_t nearest = 0, farthest = 0;
            for (int c = 0; c < 3; ++c) {
                const std::int32_t below = box.low[c] - v[c], above = v[c] - box.high[c];
                // The gap is the least distance from the entry to the box in this channel, the
                // reach the greatest. For the range 16 to 31, a value of 40 has gap 9 and reach
                // 24, while 20 lies inside with gap 0 and reach 11.
                const std::int32_t gap = below > 0 ? below : (above > 0 ? above : 0);
                const std::int32_t reach = std::max(v[c] - box.low[c], box.high[c] - v[c]);
                nearest += gap * gap;
                farthest += reach * reach;
            }
            least[i] = nearest;
            bound = std::min(bound, farthest);
        }
        // Some entry is within `bound` of every colour in the box, so one whose least distance is
        // greater loses everywhere. Entries exactly at the bound stay because they can tie, and a
        // tie may go to them by index. The entry that set the bound passes too, so a non-empty
        // choice never gives an empty list.
        for (std::size_t i = 0; i < count; ++i)
            if (least[i] <= bound)
                out.push_back(entries[i]);
    }

    constexpr int kCoarseBits = 4;

    // Drops the low bits of each channel, which gives the coarse cell whose box contains the fine
    // one; that is why an entry ruled out there cannot win in the fine cell either.
    std::uint32_t CoarseOf(std::uint32_t cell)
    {
        constexpr int fine = ColorHistogram::kCellBits;
        constexpr int drop = fine - kCoarseBits;
        constexpr std::uint32_t mask = (1u << fine) - 1;
        return (((cell >> (2 * fine)) & mask) >> drop) << (2 * kCoarseBits)
            | (((cell >> fine) & mask) >> drop) << kCoarseBits | ((cell & mask) >> drop);
    }

} // namespace

// Entries past the 256th are cut off because the lists store an index in one byte. With an empty
// palette no lists are made and Nearest returns 0.
NearestColorSearch::NearestColorSearch(
    const std::vector<PaletteColor>& palette, const std::vector<std::uint32_t>& cells)
    : m_palette(palette.begin(), palette.begin() + std::ptrdiff_t(std::min<std::size_t>(palette.size(), 256)))
    , m_lists(ColorHistogram::kCellCount, CellList { 0, 0 })
{
    for (std::size_t i = 0; i < m_palette.size(); ++i)
        m_allEntries.push_back(std::uint8_t(i));
    if (m_palette.empty())
        return;

    // Coarse cells first, from all entries; each fine cell then only looks at
    // its coarse cell's list. Both steps run in bands on threads, each band
    // with its own list storage, joined in band order.
    constexpr std::size_t coarseCount = std::size_t(1) << (3 * kCoarseBits);
    std::vector<bool> coarseUsed(coarseCount, false);
    for (std::uint32_t cell : cells)
        if (cell < ColorHistogram::kCellCount)
            coarseUsed[CoarseOf(cell)] = true;
    std::vector<std::uint32_t> coarseCells;
    for (std::uint32_t c = 0; c < coarseCount; ++c)
        if (coarseUsed[c])
            coarseCells.push_back(c);
    std::vector<CellList> coarse(coarseCount, CellList { 0, 0 });
    const std::vector<std::uint8_t> coarseLists = BuildLists(
        coarseCells, kCoarseBits,
        [&](std::uint32_t, const std::uint8_t*& entries, std::size_t& count) {
            entries = m_allEntries.data();
            count = m_allEntries.size();
        },
        coarse);

    std::vector<std::uint32_t> fineCells;
    fineCells.reserve(cells.size());
    for (std::uint32_t cell : cells)
        if (cell < ColorHistogram::kCellCount)
            fineCells.push_back(cell);
    // Each cell must occur once: BuildLists writes its list slot from a band's thread and later
    // adds the band's offset to it, so a duplicate could be written by two threads at once and be
    // shifted twice.
    std::sort(fineCells.begin(), fineCells.end());
    fineCells.erase(std::unique(fineCells.begin(), fineCells.end()), fineCells.end());
    m_candidates = BuildLists(
        fineCells, ColorHistogram::kCellBits,
        [&](std::uint32_t cell, const std::uint8_t*& entries, std::size_t& count) {
            const CellList& list = coarse[CoarseOf(cell)];
            entries = coarseLists.data() + list.start;
            count = list.length;
        },
        m_lists);
}

std::vector<std::uint8_t> NearestColorSearch::BuildLists(const std::vector<std::uint32_t>& cells, int bits,
    const std::function<void(std::uint32_t, const std::uint8_t*&, std::size_t&)>& choices,
    std::vector<CellList>& lists) const
{
    const unsigned bands = BandCountFor(cells.size(), 256);
    std::vector<std::vector<std::uint8_t>> bandLists(bands);
    RunBands(bands, [&](unsigned band) {
        std::vector<std::uint8_t>& candidates = bandLists[band];
        const std::size_t end = BandBegin(cells.size(), bands, band + 1);
        for (std::size_t i = BandBegin(cells.size(), bands, band); i < end; ++i) {
            const std::uint32_t cell = cells[i];
            const std::uint8_t* entries = nullptr;
            std::size_t count = 0;
            choices(cell, entries, count);
            const std::uint32_t start = std::uint32_t(candidates.size()); // within the band; moved below
            CandidatesFor(BoxOfCell(cell, bits), m_palette, entries, count, candidates);
            lists[cell] = CellList { start, std::uint32_t(candidates.size()) - start };
        }
    });
    std::vector<std::uint8_t> joined;
    for (unsigned band = 0; band < bands; ++band) {
        // Starts were counted from each band's own beginning; if band 0 produced 100 entries, a
        // list at 5 in band 1 ends up at 105.
        const std::uint32_t offset = std::uint32_t(joined.size());
        const std::size_t end = BandBegin(cells.size(), bands, band + 1);
        for (std::size_t i = BandBegin(cells.size(), bands, band); i < end; ++i)
            lists[cells[i]].start += offset;
        joined.insert(joined.end(), bandLists[band].begin(), bandLists[band].end());
    }
    return joined;
}

std::uint32_t NearestColorSearch::NearestAmong(
    std::uint32_t rgb, const std::uint8_t* entries, std::uint32_t count) const
{
    const std::int32_t r = std::int32_t((rgb >> 16) & 0xff), g = std::int32_t((rgb >> 8) & 0xff),
                       b = std::int32_t(rgb & 0xff);
    std::int32_t bestDistance = 0x7fffffff;
    std::uint32_t best = 0;
    // The entries come in ascending order, so keeping the first of equals
    // keeps the lowest index.
    for (std::uint32_t i = 0; i < count; ++i) {
        const PaletteColor& p = m_palette[entries[i]];
        const std::int32_t dr = p.red - r, dg = p.green - g, db = p.blue - b;
        const std::int32_t d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = entries[i];
        }
    }
    return best;
}

std::uint32_t NearestColorSearch::Nearest(std::uint32_t rgb) const
{
    const CellList list = m_lists[ColorHistogram::CellOf(rgb)];
    // A single candidate is the answer for the whole cell, so no distance is needed.
    if (list.length == 1)
        return m_candidates[list.start];
    if (list.length > 1)
        return NearestAmong(rgb, m_candidates.data() + list.start, list.length);
    return NearestAmong(rgb, m_allEntries.data(), std::uint32_t(m_allEntries.size()));
}

} // namespace zentak::image
