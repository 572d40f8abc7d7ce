/*
 * Checks two nearest-colour searches against a plain loop over the palette and demands the same
 * index, not only the same distance. Each test builds a seeded palette and a list of colours,
 * derives from them the sorted, unique cells that NearestColorSearch is built with, and compares
 * the answers colour by colour. The first test spreads its colours over the whole range and leaves
 * some cells unprepared; the second goes through a small block of neighbouring cells completely.
 */
#include "image/NearestColorSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/ColorHistogram.h"
#include "image/SortedNearestSearch.h"

namespace zentak::image {
namespace {

    // The strict comparison keeps the first of several equally near entries, so the searches must
    // settle ties on the lowest index as well. The start value 1 << 30 lies above the largest
    // possible distance, 3 * 255 * 255 = 195075, so entry 0 always replaces it.
    std::uint32_t BruteForceNearest(const std::vector<PaletteColor>& palette, std::uint32_t rgb)
    {
        const int r = int(rgb >> 16 & 0xff), g = int(rgb >> 8 & 0xff), b = int(rgb & 0xff);
        std::uint32_t best = 0;
        int bestDistance = 1 << 30;
        for (std::uint32_t i = 0; i < palette.size(); ++i) {
            const int dr = palette[i].red - r, dg = palette[i].green - g, db = palette[i].blue - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    }

    // Random entries, some of them repeated and some clustered, so that ties and
    // crowded cells both occur.
    std::vector<PaletteColor> RandomPalette(std::mt19937& random, std::size_t size)
    {
        std::vector<PaletteColor> palette;
        for (std::size_t i = 0; i < size; ++i) {
            // The check for i > 0 has to come first: random() % i would divide by zero while the
            // palette is empty.
            if (i > 0 && random() % 8 == 0) {
                palette.push_back(palette[random() % i]);
            } else if (random() % 3 == 0) {
                palette.push_back(PaletteColor { std::uint8_t(120 + random() % 8),
                    std::uint8_t(120 + random() % 8), std::uint8_t(120 + random() % 8) });
            } else {
                palette.push_back(
                    PaletteColor { std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()) });
            }
        }
        return palette;
    }

    TEST(NearestColorSearchTest, AgreesWithBruteForceOnRandomColours)
    {
        std::mt19937 random(1234);
        for (std::size_t size : { 1u, 2u, 16u, 100u, 256u }) {
            SCOPED_TRACE(size);
            const std::vector<PaletteColor> palette = RandomPalette(random, size);
            std::vector<std::uint32_t> colors;
            for (int i = 0; i < 20000; ++i) {
                // Every fourth colour is a grey from 0x7c7c7c to 0x838383, partly inside the 120
                // to 127 cluster of RandomPalette. These colours sit at even positions, so their
                // cells are always among the prepared ones.
                const std::uint32_t rgb
                    = i % 4 == 0 ? 0x7c7c7cu + (random() % 8) * 0x010101u : random() & 0xffffff;
                colors.push_back(rgb);
            }
            // Cells of only half the colours are prepared: the others take the
            // path that compares every entry.
            std::vector<std::uint32_t> cells;
            for (std::size_t i = 0; i < colors.size(); i += 2)
                cells.push_back(ColorHistogram::CellOf(colors[i]));
            std::sort(cells.begin(), cells.end());
            cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
            const NearestColorSearch search(palette, cells);
            const SortedNearestSearch sorted(palette);
            for (std::uint32_t rgb : colors) {
                const std::uint32_t expected = BruteForceNearest(palette, rgb);
                ASSERT_EQ(search.Nearest(rgb), expected) << std::hex << rgb;
                // The second argument runs from 0 to size inclusive, so it can also be one past
                // the last entry; the answer must not depend on it.
                ASSERT_EQ(sorted.Nearest(rgb, std::uint32_t(random() % (size + 1))), expected)
                    << std::hex << rgb;
            }
        }
    }

    TEST(NearestColorSearchTest, EveryColourOfACellIsAnsweredExactly)
    {
        // All 64 colours of a few crowded cells, against entries placed on and
        // around the cell borders.
        std::mt19937 random(77);
        std::vector<PaletteColor> palette;
        for (int i = 0; i < 256; ++i)
            palette.push_back(PaletteColor { std::uint8_t(124 + random() % 12),
                std::uint8_t(60 + random() % 12), std::uint8_t(random() % 12) });
        std::vector<std::uint32_t> colors;
        // Twelve values a channel give 1728 colours, which is 27 cells of 64. The ranges start at
        // multiples of 4, so no cell is covered only in part.
        for (std::uint32_t r = 124; r < 136; ++r)
            for (std::uint32_t g = 60; g < 72; ++g)
                for (std::uint32_t b = 0; b < 12; ++b)
                    colors.push_back(r << 16 | g << 8 | b);
        std::vector<std::uint32_t> cells;
        for (std::uint32_t rgb : colors)
            cells.push_back(ColorHistogram::CellOf(rgb));
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        const NearestColorSearch search(palette, cells);
        for (std::uint32_t rgb : colors)
            ASSERT_EQ(search.Nearest(rgb), BruteForceNearest(palette, rgb)) << std::hex << rgb;
    }

} // namespace
} // namespace zentak::image
