#include "image/ColorReducer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "image/ColorHistogram.h"
#include "image/KMeansRefiner.h"
#include "image/LuminanceThreshold.h"
#include "image/NearestEntryMapper.h"
#include "image/RowBands.h"
#include "image/RowPacker.h"
#include "image/WuQuantizer.h"

namespace zentak::image {

namespace {

    // Lloyd's passes after the box cut; the error hardly falls after a dozen.
    constexpr int kRefinePasses = 12;
    // Up to this many distinct colours Lloyd's passes work on the colours
    // themselves rather than on histogram cells; typical screen contents stay
    // below it, and the passes stay quick.
    constexpr std::size_t kExactColorLimit = std::size_t(1) << 16;

    PaletteColor ToColor(std::uint32_t rgb)
    {
        return PaletteColor { std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb) };
    }

    // A palette fitted to the picture. A picture with no more distinct colours
    // than the table holds gets exactly its colours, so it comes out unchanged.
    std::vector<PaletteColor> AdaptivePalette(const ColorHistogram& histogram, std::size_t size)
    {
        std::vector<PaletteColor> palette;
        if (histogram.HasExactColors() && histogram.ExactColors().size() <= size) {
            for (const ColorCount& c : histogram.ExactColors())
                palette.push_back(ToColor(c.rgb));
            return palette;
        }
        palette = CutColorBoxes(histogram, size);
        RefinePalette(SamplesOf(histogram), palette, size, kRefinePasses);
        return palette;
    }

} // namespace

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
    std::vector<std::uint32_t> occupiedCells;
    if (blackAndWhite) {
        palette = { PaletteColor { 0, 0, 0 }, PaletteColor { 255, 255, 255 } };
    } else {
        const ColorHistogram histogram(source, useSnapshot ? 0 : kExactColorLimit);
        palette = useSnapshot ? fixed->colors : AdaptivePalette(histogram, tableSize);
        occupiedCells = histogram.OccupiedCells();
    }
    std::fill(table, table + tableSize, PaletteColor {});
    std::copy(palette.begin(), palette.end(), table);
    if (source.width <= 0 || source.height <= 0)
        return;

    std::optional<NearestEntryMapper> mapper;
    if (!blackAndWhite)
        mapper.emplace(palette, occupiedCells);
    const RowBands bands(source.height, std::size_t(source.width));
    bands.Run([&](unsigned, std::int32_t begin, std::int32_t end) {
        std::vector<std::uint8_t> indices(std::size_t(source.width));
        for (std::int32_t y = begin; y < end; ++y) {
            const std::uint32_t* pixels = source.pixels + std::size_t(y) * source.stridePixels;
            if (blackAndWhite)
                ThresholdRow(pixels, source.width, indices.data());
            else
                mapper->MapRow(pixels, source.width, indices.data());
            // DIB rows run from the bottom of the picture up.
            std::uint8_t* row = dibRows + std::size_t(source.height - 1 - y) * dibStride;
            PackIndexRow(indices.data(), source.width, bits, row, dibStride);
        }
    });
}

} // namespace zentak::image
