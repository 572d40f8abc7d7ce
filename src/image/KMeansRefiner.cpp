#include "image/KMeansRefiner.h"

#include <algorithm>
#include <cstdint>

#include "image/NearestColorSearch.h"

namespace zentak::image {

namespace {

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

struct Sums {
    std::uint64_t weight = 0;
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
};

// The colours that add most to the error (pixels × squared distance), most
// first, ties to the lower colour value.
std::vector<std::uint32_t> WorstServed(const std::vector<ColorCount>& colors,
                                       const std::vector<std::uint32_t>& assignment,
                                       const std::vector<PaletteColor>& palette, std::size_t wanted)
{
    std::vector<std::pair<std::int64_t, std::size_t>> errors;
    errors.reserve(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::int64_t d = Distance(colors[i].rgb, palette[assignment[i]]);
        if (d > 0)
            errors.emplace_back(d * std::int64_t(colors[i].count), i);
    }
    wanted = std::min(wanted, errors.size());
    std::partial_sort(errors.begin(), errors.begin() + std::ptrdiff_t(wanted), errors.end(),
                      [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    std::vector<std::uint32_t> worst;
    for (std::size_t i = 0; i < wanted; ++i)
        worst.push_back(colors[errors[i].second].rgb);
    return worst;
}

}  // namespace

void RefinePalette(const std::vector<ColorCount>& colors, std::vector<PaletteColor>& palette, std::size_t size,
                   int maxPasses)
{
    if (colors.empty() || size == 0)
        return;
    if (palette.empty())
        palette.push_back(ToColor(colors.front().rgb));
    std::vector<std::uint32_t> assignment(colors.size(), 0);
    std::vector<Sums> sums;
    for (int pass = 0; pass < maxPasses; ++pass) {
        const NearestColorSearch search(palette);
        sums.assign(palette.size(), Sums {});
        for (std::size_t i = 0; i < colors.size(); ++i) {
            const std::uint32_t rgb = colors[i].rgb;
            const std::uint32_t entry = search.Nearest(rgb);
            assignment[i] = entry;
            Sums& s = sums[entry];
            const std::uint64_t w = colors[i].count;
            s.weight += w;
            s.red += w * ((rgb >> 16) & 0xff);
            s.green += w * ((rgb >> 8) & 0xff);
            s.blue += w * (rgb & 0xff);
        }

        bool moved = false;
        std::vector<std::size_t> idle;
        for (std::size_t e = 0; e < palette.size(); ++e) {
            const Sums& s = sums[e];
            if (s.weight == 0) {
                idle.push_back(e);
                continue;
            }
            const auto mean = [&](std::uint64_t sum) { return std::uint8_t((sum * 2 + s.weight) / (s.weight * 2)); };
            const PaletteColor centre { mean(s.red), mean(s.green), mean(s.blue) };
            if (!(centre == palette[e])) {
                palette[e] = centre;
                moved = true;
            }
        }
        const std::size_t missing = size > palette.size() ? size - palette.size() : 0;
        if (!idle.empty() || missing > 0) {
            const std::vector<std::uint32_t> seeds = WorstServed(colors, assignment, palette, idle.size() + missing);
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
