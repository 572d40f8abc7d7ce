// The histogram, the box cut and Lloyd's passes behind the adaptive palettes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "image/ColorHistogram.h"
#include "image/KMeansRefiner.h"
#include "image/NearestColorSearch.h"
#include "image/RowBands.h"
#include "image/WuQuantizer.h"

namespace zentak::image {
namespace {

    // Red rises with x and green with y, each with noise of 0 to 19 added; blue is noise from 0 to
    // 63. The % 256 wraps the sum instead of clamping it: at x = 699 of 700 the base is 254, and
    // noise of 19 gives 273, which becomes 17. The seed makes a run repeatable.
    std::vector<std::uint32_t> NoisyGradient(std::int32_t w, std::int32_t h, unsigned seed)
    {
        std::mt19937 random(seed);
        std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h));
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)]
                    = std::uint32_t((x * 255 / w + random() % 20) % 256) << 16
                    | std::uint32_t((y * 255 / h + random() % 20) % 256) << 8 | std::uint32_t(random() % 64);
        return pixels;
    }

    // Adds up, over the pixels, the squared distance to the nearest entry. The result is 0 only if
    // every pixel's colour is itself in the palette, which the tests below use to prove that all
    // colours were found.
    double SquaredError(const std::vector<std::uint32_t>& pixels, const std::vector<PaletteColor>& palette)
    {
        double total = 0;
        for (std::uint32_t p : pixels) {
            int best = 1 << 30;
            for (const PaletteColor& e : palette) {
                const int dr = e.red - int(p >> 16 & 0xff), dg = e.green - int(p >> 8 & 0xff),
                          db = e.blue - int(p & 0xff);
                best = std::min(best, dr * dr + dg * dg + db * db);
            }
            total += best;
        }
        return total;
    }

    // Counts the pixels again in the simplest way, one array slot for each possible cell, and
    // compares that with the histogram. The expectation about exact colours fits the two limits
    // passed in below; it is not a general rule about 256.
    void ExpectCellsOf(
        const std::vector<std::uint32_t>& pixels, std::int32_t w, std::int32_t h, std::size_t exactLimit)
    {
        SCOPED_TRACE(exactLimit);
        const ColorHistogram histogram(RgbImage { pixels.data(), w, h, std::size_t(w) }, exactLimit);
        EXPECT_EQ(histogram.HasExactColors(), exactLimit > 256);
        // The vector value-initialises its cells, so counts and sums start at zero.
        std::vector<ColorHistogram::Cell> expected(ColorHistogram::kCellCount);
        for (std::uint32_t p : pixels) {
            ColorHistogram::Cell& cell = expected[ColorHistogram::CellOf(p)];
            ++cell.count;
            cell.red += p >> 16 & 0xff;
            cell.green += p >> 8 & 0xff;
            cell.blue += p & 0xff;
        }
        std::vector<std::uint32_t> occupied;
        // Walking the cell numbers upwards makes this list ascending, so the histogram has to
        // report its occupied cells in ascending order too.
        for (std::uint32_t c = 0; c < ColorHistogram::kCellCount; ++c)
            if (expected[c].count != 0)
                occupied.push_back(c);
        ASSERT_EQ(histogram.OccupiedCells(), occupied);
        ASSERT_EQ(histogram.Cells().size(), occupied.size());
        // The histogram's cells are packed: entry i belongs to the cell number occupied[i], while
        // expected is indexed by the cell number itself. The size checks above must stay fatal, or
        // this loop could read past the end.
        for (std::size_t i = 0; i < occupied.size(); ++i) {
            const ColorHistogram::Cell& got = histogram.Cells()[i];
            const ColorHistogram::Cell& want = expected[occupied[i]];
            ASSERT_EQ(got.count, want.count) << occupied[i];
            ASSERT_EQ(got.red, want.red) << occupied[i];
            ASSERT_EQ(got.green, want.green) << occupied[i];
            ASSERT_EQ(got.blue, want.blue) << occupied[i];
        }
    }

    TEST(ColorHistogramTest, CountsEveryPixelIntoItsCell)
    {
        // Several bands of rows; counted by cells (too many colours), and from
        // the exact colours.
        const std::vector<std::uint32_t> pixels = NoisyGradient(700, 900, 4);
        // The limit 1 << 22 is 4194304, more than the 630000 pixels, so it can't be exceeded
        // whatever the noise produces.
        for (std::size_t exactLimit : { std::size_t(256), std::size_t(1) << 22 })
            ExpectCellsOf(pixels, 700, 900, exactLimit);
    }

    TEST(ColorHistogramTest, KeepsTheDistinctColoursUpToTheLimit)
    {
        // 640 × 480 is several bands of rows; runs of 7 pixels cross row ends.
        for (std::size_t distinct : { 15u, 16u, 17u }) {
            // 15, 16 and 17 colours lie just below, at and just above the limit of 16, which
            // itself still counts as exact.
            SCOPED_TRACE(distinct);
            std::vector<std::uint32_t> pixels(640 * 480);
            std::vector<std::uint32_t> counts(distinct, 0);
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                // A row of 640 pixels is 91 runs of 7 and 3 pixels over, hence the runs that cross
                // row ends. The largest multiple used, 16 * 0x0a0b0c = 0xa0b0c0, carries nothing
                // from one channel into the next, so all the colours differ.
                pixels[i] = std::uint32_t((i / 7) % distinct) * 0x0a0b0cu | 0xff000000u; // top byte ignored
                ++counts[(i / 7) % distinct];
            }
            const ColorHistogram histogram(RgbImage { pixels.data(), 640, 480, 640 }, 16);
            EXPECT_EQ(histogram.HasExactColors(), distinct <= 16);
            if (distinct <= 16) {
                ASSERT_EQ(histogram.ExactColors().size(), distinct);
                // The multiples of 0x0a0b0c grow with i, so this also demands that the exact
                // colours are listed in ascending order, with the top byte gone.
                for (std::uint32_t i = 0; i < distinct; ++i) {
                    EXPECT_EQ(histogram.ExactColors()[i].rgb, i * 0x0a0b0cu);
                    EXPECT_EQ(histogram.ExactColors()[i].count, counts[i]);
                }
            } else {
                // Over the limit the list must be empty, not cut off after 16 colours.
                EXPECT_TRUE(histogram.ExactColors().empty());
            }
        }
    }

    TEST(ColorHistogramTest, ColoursOfAllBandsCountAgainstTheLimit)
    {
        // Each band of rows alone holds at most 16 colours, the picture 32.
        std::vector<std::uint32_t> pixels(1024 * 1024);
        // The upper half has no red and the lower half full red, with the same 16 blues from 0 to
        // 240 in both. A limit checked only within each band would wrongly accept this picture at
        // 16.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (i < pixels.size() / 2 ? 0u : 0xff0000u) | std::uint32_t(i % 16) * 16;
        EXPECT_FALSE(ColorHistogram(RgbImage { pixels.data(), 1024, 1024, 1024 }, 16).HasExactColors());
        const ColorHistogram wide(RgbImage { pixels.data(), 1024, 1024, 1024 }, 32);
        ASSERT_TRUE(wide.HasExactColors());
        EXPECT_EQ(wide.ExactColors().size(), 32u);
        // Each half has 524288 pixels shared evenly by 16 blues, so every colour occurs 32768
        // times and it doesn't matter which one comes first.
        EXPECT_EQ(wide.ExactColors().front().count, 1024u * 1024u / 32u);
    }

    TEST(PaletteFittingTest, LloydPassesLowerTheErrorOfTheBoxCut)
    {
        const std::vector<std::uint32_t> pixels = NoisyGradient(160, 120, 8);
        const ColorHistogram histogram(RgbImage { pixels.data(), 160, 120, 160 }, 0); // by cells
        const std::vector<PaletteColor> cut = CutColorBoxes(histogram, 16);
        ASSERT_EQ(cut.size(), 16u);
        // RefinePalette changes its palette in place, so the cut is kept apart for the comparison
        // at the end.
        std::vector<PaletteColor> refined = cut;
        RefinePalette(SamplesOf(histogram), refined, 16, 12);
        ASSERT_EQ(refined.size(), 16u);
        // The error is measured on the pixels themselves, although both steps saw only the cells'
        // counts and sums.
        EXPECT_LT(SquaredError(pixels, refined), SquaredError(pixels, cut));
    }

    // A background, a slightly lighter panel in the same histogram cell, and
    // white text.
    std::vector<std::uint32_t> CloseColours()
    {
        // This gives 48 pixels of 0x404040, 16 of 0x414243 and one white. The first two differ by
        // 1, 2 and 3 in their channels, a squared distance of only 14.
        std::vector<std::uint32_t> pixels(64, 0x404040u);
        for (std::size_t i = 0; i < 16; ++i)
            pixels[i] = 0x414243u;
        pixels.push_back(0xffffffu);
        return pixels;
    }

    TEST(PaletteFittingTest, BoxCutTellsCloseColoursApartWhenItHasTheColours)
    {
        const std::vector<std::uint32_t> pixels = CloseColours();
        const RgbImage picture { pixels.data(), std::int32_t(pixels.size()), 1, pixels.size() };
        const ColorHistogram exact(picture, 100);
        ASSERT_TRUE(exact.HasExactColors());
        // Three boxes for three colours leave no room for an average: error 0 below means that
        // each box holds exactly one colour.
        const std::vector<PaletteColor> fromColours = CutColorBoxes(exact, 3);
        EXPECT_EQ(fromColours.size(), 3u);
        EXPECT_EQ(SquaredError(pixels, fromColours), 0.0);
        // By cells the two are one point.
        EXPECT_EQ(CutColorBoxes(ColorHistogram(picture, 0), 3).size(), 2u);
    }

    TEST(PaletteFittingTest, MissingEntriesAreFilledWhereTheErrorIsLargest)
    {
        const std::vector<std::uint32_t> pixels = CloseColours();
        const ColorHistogram histogram(
            RgbImage { pixels.data(), std::int32_t(pixels.size()), 1, pixels.size() }, 100);
        // Against this single entry the one white pixel costs 3 * 191 * 191 = 109443, the sixteen
        // panel pixels together only 16 * 14 = 224. Both colours still have to end up as entries,
        // since the error must reach 0 with three of them.
        std::vector<PaletteColor> palette { PaletteColor { 0x40, 0x40, 0x40 } };
        RefinePalette(SamplesOf(histogram), palette, 3, 12);
        ASSERT_EQ(palette.size(), 3u);
        EXPECT_EQ(SquaredError(pixels, palette), 0.0);
    }

    TEST(RowBandsTest, BandsCoverEveryRowOnceAndStayWithinTheSumLimit)
    {
        // The sizes include a picture without rows, which still gets one band, from 0 to 0, and
        // one of 900 million pixels, which has to be split to respect the limit.
        for (const auto& [rows, width] : { std::pair { 2160, 3840 }, std::pair { 1, 5 }, std::pair { 0, 5 },
                 std::pair { 30000, 30000 }, std::pair { 7, 1 } }) {
            const RowBands bands(rows, std::size_t(width));
            ASSERT_GE(bands.Count(), 1u);
            EXPECT_EQ(bands.Begin(0), 0);
            EXPECT_EQ(bands.End(bands.Count() - 1), rows);
            for (unsigned b = 0; b < bands.Count(); ++b) {
                EXPECT_LE(bands.Begin(b), bands.End(b));
                EXPECT_LE(std::size_t(bands.End(b) - bands.Begin(b)) * std::size_t(width),
                    RowBands::kMaxBandPixels);
            }
            // Each band touches only the counters of its own rows, so no lock is needed even when
            // bands run side by side.
            std::vector<int> seen(std::size_t(rows), 0);
            bands.Run([&](unsigned, std::int32_t begin, std::int32_t end) {
                for (std::int32_t y = begin; y < end; ++y)
                    ++seen[std::size_t(y)];
            });
            // Counting the ones finds both kinds of mistake, as a skipped row leaves 0 and a row
            // handed out twice leaves 2.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), rows);
        }
    }

    TEST(RowBandsTest, AnExceptionInABandReachesTheCaller)
    {
        const RowBands bands(4000, 4000);
        // With a single band the throwing band would also be the first, and the test would not
        // show that an exception from a later band gets through.
        ASSERT_GT(bands.Count(), 1u);
        EXPECT_THROW(bands.Run([&](unsigned band, std::int32_t, std::int32_t) {
            if (band == bands.Count() - 1)
                throw std::bad_alloc();
        }),
            std::bad_alloc);
    }

} // namespace
} // namespace zentak::image
