#include "image/ColorReducer.h"

#include <algorithm>
#include <vector>

#include "image/ColorHistogram.h"
#include "image/KMeansRefiner.h"
#include "image/LuminanceThreshold.h"
#include "image/NearestEntryMapper.h"
#include "image/RowPacker.h"
#include "image/WuQuantizer.h"

namespace zentak::image {

namespace {

// Lloyd's passes after the box cut; the error hardly falls after a dozen.
constexpr int kRefinePasses = 12;

PaletteColor ToColor(std::uint32_t rgb)
{
    return PaletteColor { std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb) };
}

// A palette fitted to the picture. A picture with no more distinct colours
// than the table holds gets exactly its colours, so it comes out unchanged.
std::vector<PaletteColor> AdaptivePalette(const RgbImage& source, std::size_t size)
{
    const std::vector<ColorCount> colors = CountColors(source);
    std::vector<PaletteColor> palette;
    if (colors.size() <= size) {
        for (const ColorCount& c : colors)
            palette.push_back(ToColor(c.rgb));
        return palette;
    }
    palette = CutColorBoxes(colors, size);
    RefinePalette(colors, palette, size, kRefinePasses);
    return palette;
}

}  // namespace

void ReduceColors(const RgbImage& source, std::uint16_t bits, const ScreenPalette* fixed, PaletteColor* table,
                  std::uint8_t* dibRows, std::uint32_t dibStride)
{
    if (bits != 1 && bits != 4 && bits != 8)
        return;
    const std::size_t tableSize = std::size_t(1) << bits;
    const bool useSnapshot
        = fixed && !fixed->isDefault && !fixed->colors.empty() && fixed->colors.size() <= tableSize;
    const bool blackAndWhite = bits == 1 && !useSnapshot;

    std::vector<PaletteColor> palette;
    if (useSnapshot)
        palette = fixed->colors;
    else if (blackAndWhite)
        palette = { PaletteColor { 0, 0, 0 }, PaletteColor { 255, 255, 255 } };
    else
        palette = AdaptivePalette(source, tableSize);
    std::fill(table, table + tableSize, PaletteColor {});
    std::copy(palette.begin(), palette.end(), table);

    if (source.width <= 0 || source.height <= 0)
        return;
    NearestEntryMapper mapper(palette);
    std::vector<std::uint8_t> indices(std::size_t(source.width));
    for (std::int32_t y = 0; y < source.height; ++y) {
        // DIB rows run from the bottom of the picture up.
        const std::uint32_t* pixels = source.pixels + std::size_t(source.height - 1 - y) * source.stridePixels;
        if (blackAndWhite)
            ThresholdRow(pixels, source.width, indices.data());
        else
            mapper.MapRow(pixels, source.width, indices.data());
        PackIndexRow(indices.data(), source.width, bits, dibRows + std::size_t(y) * dibStride, dibStride);
    }
}

}  // namespace zentak::image
