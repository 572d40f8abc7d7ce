#include "image/KMeansRefiner.h"

#include <algorithm>
#include <cstdint>

#include "image/SortedNearestSearch.h"

namespace zentak::image {

namespace {

struct Sums {
    std::uint64_t count = 0;
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;

    Sums& operator+=(const ColorHistogram::Cell& c)
    {
        count += c.count, red += c.red, green += c.green, blue += c.blue;
        return *this;
    }

    PaletteColor Mean() const
    {
        const auto mean = [&](std::uint64_t sum) { return std::uint8_t((sum * 2 + count) / (count * 2)); };
        return PaletteColor { mean(red), mean(green), mean(blue) };
    }

    std::uint32_t MeanRgb() const
    {
        const PaletteColor c = Mean();
        return std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue;
    }
};

std::int64_t Distance(std::uint32_t rgb, const PaletteColor& c)
{
    const std::int64_t dr = std::int64_t((rgb >> 16) & 0xff) - c.red;
    const std::int64_t dg = std::int64_t((rgb >> 8) & 0xff) - c.green;
    const std::int64_t db = std::int64_t(rgb & 0xff) - c.blue;
    return dr * dr + dg * dg + db * db;
}

PaletteColor ToColor(std::uint32_t rgb)
{
    return PaletteColor { std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb) };
}

// The sample means that add most to the error (pixels × squared distance to
// their entry), most first, ties to the earlier sample.
std::vector<std::uint32_t> WorstServed(const std::vector<std::uint32_t>& means,
                                       const std::vector<std::uint64_t>& counts,
                                       const std::vector<std::uint32_t>& assignment,
                                       const std::vector<PaletteColor>& palette, std::size_t wanted)
{
    std::vector<std::pair<std::int64_t, std::size_t>> errors;
    for (std::size_t i = 0; i < means.size(); ++i) {
        const std::int64_t d = Distance(means[i], palette[assignment[i]]);
        if (d > 0)
            errors.emplace_back(d * std::int64_t(counts[i]), i);
    }
    wanted = std::min(wanted, errors.size());
    std::partial_sort(errors.begin(), errors.begin() + std::ptrdiff_t(wanted), errors.end(),
                      [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    std::vector<std::uint32_t> worst;
    for (std::size_t i = 0; i < wanted; ++i)
        worst.push_back(means[errors[i].second]);
    return worst;
}

}  // namespace

void RefinePalette(const ColorHistogram& histogram, std::vector<PaletteColor>& palette, std::size_t size,
                   int maxPasses)
{
    const std::vector<std::uint32_t>& cells = histogram.OccupiedCells();
    if (cells.empty() || size == 0)
        return;
    // Each cell takes part as its mean colour with its pixel count.
    std::vector<std::uint32_t> means;
    std::vector<std::uint64_t> counts;
    means.reserve(cells.size());
    counts.reserve(cells.size());
    for (std::uint32_t index : cells) {
        Sums s;
        s += histogram.Cells()[index];
        means.push_back(s.MeanRgb());
        counts.push_back(s.count);
    }
    if (palette.empty())
        palette.push_back(ToColor(means.front()));

    std::vector<std::uint32_t> assignment(cells.size(), 0);
    std::vector<Sums> sums;
    for (int pass = 0; pass < maxPasses; ++pass) {
        const SortedNearestSearch search(palette);
        sums.assign(palette.size(), Sums {});
        for (std::size_t i = 0; i < cells.size(); ++i) {
            assignment[i] = search.Nearest(means[i], assignment[i]);
            sums[assignment[i]] += histogram.Cells()[cells[i]];
        }

        bool moved = false;
        std::vector<std::size_t> idle;
        for (std::size_t e = 0; e < palette.size(); ++e) {
            if (sums[e].count == 0) {
                idle.push_back(e);
                continue;
            }
            const PaletteColor centre = sums[e].Mean();
            if (!(centre == palette[e])) {
                palette[e] = centre;
                moved = true;
            }
        }
        const std::size_t missing = size > palette.size() ? size - palette.size() : 0;
        if (!idle.empty() || missing > 0) {
            const std::vector<std::uint32_t> seeds
                = WorstServed(means, counts, assignment, palette, idle.size() + missing);
            std::size_t next = 0;
            for (std::size_t e : idle)
                if (next < seeds.size())
                    palette[e] = ToColor(seeds[next++]), moved = true;
            while (next < seeds.size())
                palette.push_back(ToColor(seeds[next++])), moved = true;
        }
        if (!moved)
            break;
    }
}

}  // namespace zentak::image
