#include "image/ColorHistogram.h"

#include <algorithm>

#include "image/ColorHashMap.h"

namespace zentak::image {

std::vector<ColorCount> CountColors(const RgbImage& source)
{
    ColorHashMap counts;
    for (std::int32_t y = 0; y < source.height; ++y) {
        const std::uint32_t* row = source.pixels + std::size_t(y) * source.stridePixels;
        // Screen contents come in long runs of one colour (backgrounds, text
        // lines), so a run is counted with one look-up.
        std::int32_t x = 0;
        while (x < source.width) {
            const std::uint32_t rgb = row[x] & 0xffffffu;
            std::int32_t end = x + 1;
            while (end < source.width && (row[end] & 0xffffffu) == rgb)
                ++end;
            counts[rgb] += std::uint32_t(end - x);
            x = end;
        }
    }
    std::vector<ColorCount> colors;
    colors.reserve(counts.size());
    counts.ForEach([&](std::uint32_t rgb, std::uint32_t count) { colors.push_back(ColorCount { rgb, count }); });
    std::sort(colors.begin(), colors.end(), [](const ColorCount& a, const ColorCount& b) { return a.rgb < b.rgb; });
    return colors;
}

}  // namespace zentak::image
