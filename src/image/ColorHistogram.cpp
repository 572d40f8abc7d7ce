#include "image/ColorHistogram.h"

#include <algorithm>

#include "image/ParallelBands.h"
#include "image/RowBands.h"

namespace zentak::image {

namespace {

constexpr std::uint32_t kFree = 0xffffffffu;  // no 24-bit colour has the top byte set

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
    explicit ColorCounter(std::size_t limit) : m_limit(limit)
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

void CountBand(const RgbImage& source, std::int32_t begin, std::int32_t end, std::vector<BandCell>& cells,
               ColorCounter& colors)
{
    for (std::int32_t y = begin; y < end; ++y) {
        const std::uint32_t* row = source.pixels + std::size_t(y) * source.stridePixels;
        // Screen contents come in long runs of one colour (backgrounds, text
        // lines), so a run is counted at once.
        std::int32_t x = 0;
        while (x < source.width) {
            const std::uint32_t rgb = row[x] & 0xffffffu;
            std::int32_t runEnd = x + 1;
            while (runEnd < source.width && (row[runEnd] & 0xffffffu) == rgb)
                ++runEnd;
            const std::uint32_t n = std::uint32_t(runEnd - x);
            BandCell& cell = cells[ColorHistogram::CellOf(rgb)];
            cell.count += n;
            cell.red += n * ((rgb >> 16) & 0xff);
            cell.green += n * ((rgb >> 8) & 0xff);
            cell.blue += n * (rgb & 0xff);
            if (!colors.TooMany())
                colors.Add(rgb, n);
            x = runEnd;
        }
    }
}

}  // namespace

ColorHistogram::ColorHistogram(const RgbImage& source, std::size_t exactLimit) : m_cells(kCellCount)
{
    const std::int32_t rows = source.width > 0 ? source.height : 0;
    const RowBands bands(rows, std::size_t(std::max(source.width, 0)));
    std::vector<std::vector<BandCell>> bandCells(bands.Count());
    std::vector<ColorCounter> bandColors(bands.Count(), ColorCounter(exactLimit));
    bands.Run([&](unsigned band, std::int32_t begin, std::int32_t end) {
        bandCells[band].assign(kCellCount, BandCell { 0, 0, 0, 0 });
        CountBand(source, begin, end, bandCells[band], bandColors[band]);
    });

    // Each thread adds up a range of cells over all bands.
    const unsigned ranges = BandCountFor(kCellCount, kCellCount / 8);
    RunBands(ranges, [&](unsigned range) {
        const std::size_t end = BandBegin(kCellCount, ranges, range + 1);
        for (const std::vector<BandCell>& cells : bandCells) {
            for (std::size_t c = BandBegin(kCellCount, ranges, range); c < end; ++c) {
                const BandCell& from = cells[c];
                if (from.count == 0)
                    continue;
                Cell& to = m_cells[c];
                to.count += from.count;
                to.red += from.red;
                to.green += from.green;
                to.blue += from.blue;
            }
        }
    });
    bandCells = {};
    for (std::uint32_t c = 0; c < kCellCount; ++c)
        if (m_cells[c].count != 0)
            m_occupied.push_back(c);

    // The bands' colours, joined: sorted, equal colours added up.
    for (const ColorCounter& colors : bandColors) {
        if (colors.TooMany()) {
            m_exact = false;
            return;
        }
        colors.AppendTo(m_colors);
    }
    bandColors = {};
    std::sort(m_colors.begin(), m_colors.end(), [](const ColorCount& a, const ColorCount& b) { return a.rgb < b.rgb; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        if (kept > 0 && m_colors[kept - 1].rgb == m_colors[i].rgb)
            m_colors[kept - 1].count += m_colors[i].count;
        else
            m_colors[kept++] = m_colors[i];
    }
    m_colors.resize(kept);
    if (m_colors.size() > exactLimit) {
        m_exact = false;
        m_colors = {};
    }
}

}  // namespace zentak::image
