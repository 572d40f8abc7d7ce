#include "image/ColorHistogram.h"

#include <sys/mman.h>

#include <algorithm>
#include <memory>

#include "image/ParallelBands.h"
#include "image/RowBands.h"

namespace zentak::image {

namespace {

    constexpr std::uint32_t kFree = 0xffffffffu; // no 24-bit colour has the top byte set

    // The counts of one band of rows. A band holds at most 2^24 pixels, so its
    // channel sums fit in 32 bits, which halves the table that the pixels hit.
    struct BandCell {
        std::uint32_t count;
        std::uint32_t red;
        std::uint32_t green;
        std::uint32_t blue;
    };

    // Pixel counts of distinct colours while there are at most `limit`: open
    // addressing, given up (and its memory returned) once there are more.
    class ColorCounter {
    public:
        explicit ColorCounter(std::size_t limit)
            : m_limit(limit)
        {
            unsigned log2 = 4;
            while ((std::size_t(1) << log2) < std::min<std::size_t>(limit, 1024) * 2 + 2)
                ++log2;
            Resize(log2);
        }

        bool TooMany() const { return m_tooMany; }

        void Add(std::uint32_t rgb, std::uint32_t count)
        {
            const std::size_t mask = m_slots.size() - 1;
            for (std::size_t i = (rgb * 0x9e3779b1u) >> m_shift;; i = (i + 1) & mask) {
                ColorCount& slot = m_slots[i];
                if (slot.rgb == rgb) {
                    slot.count += count;
                    return;
                }
                if (slot.rgb == kFree) {
                    if (m_size == m_limit) {
                        m_tooMany = true;
                        m_slots = {};
                        return;
                    }
                    slot = ColorCount { rgb, count };
                    if (++m_size * 2 > m_slots.size())
                        Resize(32 - m_shift + 1);
                    return;
                }
            }
        }

        void AppendTo(std::vector<ColorCount>& out) const
        {
            for (const ColorCount& slot : m_slots)
                if (slot.rgb != kFree)
                    out.push_back(slot);
        }

    private:
        void Resize(unsigned log2)
        {
            std::vector<ColorCount> old(std::size_t(1) << log2, ColorCount { kFree, 0 });
            old.swap(m_slots);
            m_shift = 32 - log2;
            const std::size_t mask = m_slots.size() - 1;
            for (const ColorCount& slot : old) {
                if (slot.rgb == kFree)
                    continue;
                std::size_t i = (slot.rgb * 0x9e3779b1u) >> m_shift;
                while (m_slots[i].rgb != kFree)
                    i = (i + 1) & mask;
                m_slots[i] = slot;
            }
        }

        std::size_t m_limit;
        std::vector<ColorCount> m_slots;
        std::size_t m_size = 0;
        unsigned m_shift = 0;
        bool m_tooMany = false;
    };

    // Calls visit(rgb, count) for each run of equal pixels in rows [begin, end)
    // until it returns false. Screen contents come in long runs of one colour
    // (backgrounds, text lines), so a run is counted at once.
    template <typename Visit>
    void ForEachRun(const RgbImage& source, std::int32_t begin, std::int32_t end, Visit&& visit)
    {
        for (std::int32_t y = begin; y < end; ++y) {
            const std::uint32_t* row = source.pixels + std::size_t(y) * source.stridePixels;
            std::int32_t x = 0;
            while (x < source.width) {
                const std::uint32_t rgb = row[x] & 0xffffffu;
                std::int32_t runEnd = x + 1;
                while (runEnd < source.width && (row[runEnd] & 0xffffffu) == rgb)
                    ++runEnd;
                if (!visit(rgb, std::uint32_t(runEnd - x)))
                    return;
                x = runEnd;
            }
        }
    }

    // Asks for the whole 2 MB pages within [data, data + bytes) to be backed
    // by huge pages before they are first touched: a fresh table is then
    // mapped in a few faults instead of one per 4 KB page. Only a hint; the
    // contents are the same either way.
    void AskForHugePages(void* data, std::size_t bytes)
    {
        constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
        const auto start = reinterpret_cast<std::uintptr_t>(data);
        const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t end = (start + bytes) & ~(kHugePage - 1);
        if (end > begin)
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }

    RowBands BandsOf(const RgbImage& source, std::size_t minBandPixels = RowBands::kMinBandPixels)
    {
        return RowBands(
            source.width > 0 ? source.height : 0, std::size_t(std::max(source.width, 0)), minBandPixels);
    }

} // namespace

ColorHistogram::ColorHistogram(const RgbImage& source, std::size_t exactLimit)
{
    // Screen contents are counted colour by colour, and their cells follow
    // from the colours; only a picture with more colours (a photograph) is
    // counted again by cells.
    if (exactLimit > 0 && CountExactColors(source, exactLimit)) {
        CellsFromExactColors();
        return;
    }
    m_exact = false;
    m_colors = {};
    CountCells(source);
}

bool ColorHistogram::CountExactColors(const RgbImage& source, std::size_t exactLimit)
{
    const RowBands bands = BandsOf(source);
    // A band whose rows alone hold a quarter of the limit is a photograph
    // rather than screen contents: it stops counting there, which keeps the
    // cost of this attempt small for photographs.
    const std::size_t bandLimit = std::max(exactLimit / 4, std::min<std::size_t>(exactLimit, 4096));
    std::vector<ColorCounter> bandColors(bands.Count(), ColorCounter(bandLimit));
    bands.Run([&](unsigned band, std::int32_t begin, std::int32_t end) {
        ColorCounter& colors = bandColors[band];
        ForEachRun(source, begin, end, [&](std::uint32_t rgb, std::uint32_t count) {
            colors.Add(rgb, count);
            return !colors.TooMany();
        });
    });

    // The bands' colours, joined: sorted, equal colours added up.
    for (const ColorCounter& colors : bandColors) {
        if (colors.TooMany())
            return false;
        colors.AppendTo(m_colors);
    }
    bandColors = {};
    std::sort(m_colors.begin(), m_colors.end(),
        [](const ColorCount& a, const ColorCount& b) { return a.rgb < b.rgb; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        if (kept > 0 && m_colors[kept - 1].rgb == m_colors[i].rgb)
            m_colors[kept - 1].count += m_colors[i].count;
        else
            m_colors[kept++] = m_colors[i];
    }
    m_colors.resize(kept);
    return m_colors.size() <= exactLimit;
}

void ColorHistogram::CellsFromExactColors()
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> byCell; // cell, colour index
    byCell.reserve(m_colors.size());
    for (std::uint32_t i = 0; i < m_colors.size(); ++i)
        byCell.emplace_back(CellOf(m_colors[i].rgb), i);
    std::sort(byCell.begin(), byCell.end());
    for (const auto& [cell, i] : byCell) {
        if (m_occupied.empty() || m_occupied.back() != cell) {
            m_occupied.push_back(cell);
            m_cells.push_back(Cell {});
        }
        const ColorCount& c = m_colors[i];
        Cell& to = m_cells.back();
        to.count += c.count;
        to.red += std::uint64_t(c.count) * ((c.rgb >> 16) & 0xff);
        to.green += std::uint64_t(c.count) * ((c.rgb >> 8) & 0xff);
        to.blue += std::uint64_t(c.count) * (c.rgb & 0xff);
    }
}

void ColorHistogram::CountCells(const RgbImage& source)
{
    // Each band has a table of all cells (4 MB) to clear and add up, worth
    // it only for a million pixels or more.
    const RowBands bands = BandsOf(source, std::size_t(1) << 20);
    // The bands' tables lie in one allocation, which each band clears on its
    // own thread, so that the pages are first touched side by side.
    const std::unique_ptr<BandCell[]> tables(new BandCell[bands.Count() * kCellCount]);
    AskForHugePages(tables.get(), bands.Count() * kCellCount * sizeof(BandCell));
    std::vector<const BandCell*> bandCells(bands.Count());
    bands.Run([&](unsigned band, std::int32_t begin, std::int32_t end) {
        BandCell* cells = tables.get() + band * kCellCount;
        std::fill(cells, cells + kCellCount, BandCell { 0, 0, 0, 0 });
        bandCells[band] = cells;
        // Neighbouring pixels of smooth colour mostly share a cell, so the
        // sums of a run of pixels in one cell are kept in registers and the
        // table is touched once a run.
        for (std::int32_t y = begin; y < end; ++y) {
            const std::uint32_t* row = source.pixels + std::size_t(y) * source.stridePixels;
            std::int32_t x = 0;
            while (x < source.width) {
                const std::uint32_t cell = CellOf(row[x]);
                std::uint32_t count = 0, red = 0, green = 0, blue = 0;
                do {
                    const std::uint32_t rgb = row[x];
                    ++count;
                    red += (rgb >> 16) & 0xff;
                    green += (rgb >> 8) & 0xff;
                    blue += rgb & 0xff;
                    ++x;
                } while (x < source.width && CellOf(row[x]) == cell);
                BandCell& to = cells[cell];
                to.count += count;
                to.red += red;
                to.green += green;
                to.blue += blue;
            }
        }
    });

    // Each thread adds up a range of cells over all bands; the ranges' cells
    // are joined in order.
    const unsigned ranges = BandCountFor(kCellCount, kCellCount / 8);
    std::vector<std::vector<std::uint32_t>> rangeIndices(ranges);
    std::vector<std::vector<Cell>> rangeCells(ranges);
    RunBands(ranges, [&](unsigned range) {
        const std::size_t end = BandBegin(kCellCount, ranges, range + 1);
        for (std::size_t c = BandBegin(kCellCount, ranges, range); c < end; ++c) {
            Cell sum;
            for (const BandCell* cells : bandCells) {
                const BandCell& from = cells[c];
                sum.count += from.count;
                sum.red += from.red;
                sum.green += from.green;
                sum.blue += from.blue;
            }
            if (sum.count != 0) {
                rangeIndices[range].push_back(std::uint32_t(c));
                rangeCells[range].push_back(sum);
            }
        }
    });
    for (unsigned range = 0; range < ranges; ++range) {
        m_occupied.insert(m_occupied.end(), rangeIndices[range].begin(), rangeIndices[range].end());
        m_cells.insert(m_cells.end(), rangeCells[range].begin(), rangeCells[range].end());
    }
}

} // namespace zentak::image
