#include "image/ColorHistogram.h"

#include <algorithm>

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

// The distinct colours of one band while there are at most `limit`: a small
// open-addressing set, given up once the band has more.
class DistinctSet {
public:
    explicit DistinctSet(std::size_t limit) : m_limit(limit)
    {
        unsigned log2 = 4;
        while ((std::size_t(1) << log2) < limit * 2 + 2)
            ++log2;
        m_slots.assign(std::size_t(1) << log2, kFree);
        m_shift = 32 - log2;
    }

    bool TooMany() const { return m_tooMany; }
    const std::vector<std::uint32_t>& Colors() const { return m_colors; }

    void Add(std::uint32_t rgb)
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = (rgb * 0x9e3779b1u) >> m_shift;; i = (i + 1) & mask) {
            if (m_slots[i] == rgb)
                return;
            if (m_slots[i] == kFree) {
                if (m_colors.size() == m_limit) {
                    m_tooMany = true;
                    return;
                }
                m_slots[i] = rgb;
                m_colors.push_back(rgb);
                return;
            }
        }
    }

private:
    std::size_t m_limit;
    std::vector<std::uint32_t> m_slots;
    unsigned m_shift = 0;
    std::vector<std::uint32_t> m_colors;
    bool m_tooMany = false;
};

void CountBand(const RgbImage& source, std::int32_t begin, std::int32_t end, std::vector<BandCell>& cells,
               DistinctSet& distinct)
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
            if (!distinct.TooMany())
                distinct.Add(rgb);
            x = runEnd;
        }
    }
}

}  // namespace

ColorHistogram::ColorHistogram(const RgbImage& source, std::size_t distinctLimit) : m_cells(kCellCount)
{
    const std::int32_t rows = source.width > 0 ? source.height : 0;
    const RowBands bands(rows, std::size_t(std::max(source.width, 0)));
    std::vector<std::vector<BandCell>> bandCells(bands.Count());
    std::vector<DistinctSet> bandDistinct(bands.Count(), DistinctSet(distinctLimit));
    bands.Run([&](unsigned band, std::int32_t begin, std::int32_t end) {
        bandCells[band].assign(kCellCount, BandCell { 0, 0, 0, 0 });
        CountBand(source, begin, end, bandCells[band], bandDistinct[band]);
    });

    for (const std::vector<BandCell>& cells : bandCells) {
        for (std::size_t c = 0; c < kCellCount; ++c) {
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
    for (std::uint32_t c = 0; c < kCellCount; ++c)
        if (m_cells[c].count != 0)
            m_occupied.push_back(c);

    for (const DistinctSet& distinct : bandDistinct) {
        if (distinct.TooMany())
            m_fewColors = false;
        else
            m_distinct.insert(m_distinct.end(), distinct.Colors().begin(), distinct.Colors().end());
    }
    std::sort(m_distinct.begin(), m_distinct.end());
    m_distinct.erase(std::unique(m_distinct.begin(), m_distinct.end()), m_distinct.end());
    if (m_distinct.size() > distinctLimit)
        m_fewColors = false;
    if (!m_fewColors)
        m_distinct = {};
}

}  // namespace zentak::image
