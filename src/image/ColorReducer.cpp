#include "image/ColorReducer.h"

#include <algorithm>
#include <map>
#include <vector>

namespace zentak::image {

namespace {

PaletteColor ToColor(std::uint32_t rgb)
{
    return PaletteColor { std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb) };
}

int Distance(std::uint32_t rgb, const PaletteColor& c)
{
    const int dr = int((rgb >> 16) & 0xff) - c.red;
    const int dg = int((rgb >> 8) & 0xff) - c.green;
    const int db = int(rgb & 0xff) - c.blue;
    return dr * dr + dg * dg + db * db;
}

}  // namespace

void ReduceColors(const RgbImage& source, std::uint16_t bits, const ScreenPalette* fixed, PaletteColor* table,
                  std::uint8_t* dibRows, std::uint32_t dibStride)
{
    if (bits != 1 && bits != 4 && bits != 8)
        return;
    const std::size_t tableSize = std::size_t(1) << bits;
    std::fill(table, table + tableSize, PaletteColor {});
    std::vector<PaletteColor> entries;
    if (fixed && !fixed->isDefault && !fixed->colors.empty() && fixed->colors.size() <= tableSize) {
        entries = fixed->colors;
    } else if (bits == 1) {
        entries = { PaletteColor { 0, 0, 0 }, PaletteColor { 255, 255, 255 } };
    } else {
        std::map<std::uint32_t, std::size_t> counts;
        for (std::int32_t y = 0; y < source.height; ++y)
            for (std::int32_t x = 0; x < source.width; ++x)
                ++counts[source.pixels[std::size_t(y) * source.stridePixels + std::size_t(x)] & 0xffffff];
        std::vector<std::pair<std::size_t, std::uint32_t>> popular;
        for (const auto& [rgb, count] : counts)
            popular.emplace_back(count, rgb);
        std::stable_sort(popular.begin(), popular.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = 0; i < popular.size() && i < tableSize; ++i)
            entries.push_back(ToColor(popular[i].second));
    }
    std::copy(entries.begin(), entries.end(), table);

    for (std::int32_t y = 0; y < source.height; ++y) {
        const std::uint32_t* row = source.pixels + std::size_t(source.height - 1 - y) * source.stridePixels;
        std::uint8_t* out = dibRows + std::size_t(y) * dibStride;
        std::fill(out, out + dibStride, std::uint8_t(0));
        for (std::int32_t x = 0; x < source.width; ++x) {
            std::size_t best = 0;
            for (std::size_t i = 1; i < entries.size(); ++i)
                if (Distance(row[x], entries[i]) < Distance(row[x], entries[best]))
                    best = i;
            const unsigned shift = 8 - bits - (unsigned(x) * bits) % 8;
            out[std::size_t(x) * bits / 8] |= std::uint8_t(best << shift);
        }
    }
}

}  // namespace zentak::image
