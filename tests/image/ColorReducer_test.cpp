/*
 * Checks the reduction of 32-bit pictures to 1, 4 and 8 bits by decoding the packed result and
 * comparing it with the source pixels. Picture supplies the input and Reduce runs ReduceColors
 * into junk-filled buffers, so bytes that were never written can be seen. Reduced then turns a
 * position back into a table index or a colour. The tests cover exact tables, fitted tables,
 * tables taken from a screen snapshot, black and white, row packing and inputs that write no rows.
 * Expected indices come from a brute-force search for the nearest entry, in which the lowest index
 * wins a tie.
 */
#include "image/ColorReducer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace zentak::image {
namespace {

    // Packs red, green and blue into bits 16-23, 8-15 and 0-7: Rgb(1, 2, 3) is 0x010203. Each
    // argument must lie in 0..255, since a larger one would spill into the channel above.
    std::uint32_t Rgb(int r, int g, int b)
    {
        return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
    }

    // The inverse of Rgb. The narrowing casts keep the low eight bits of each shift, so anything
    // in the top byte is ignored.
    PaletteColor ColorOf(std::uint32_t rgb)
    {
        return PaletteColor { std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb) };
    }

    // Squared distance with equal weight on the three channels. Leaving out the root does not
    // change which entry is nearest, and the largest value, 3 × 255² = 195075, fits an int.
    int Distance(const PaletteColor& a, const PaletteColor& b)
    {
        const int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
        return dr * dr + dg * dg + db * db;
    }

    struct Picture {
        std::int32_t width;
        std::int32_t height;
        std::size_t stride; // pixels; wider than the picture so that row addressing is checked
        std::vector<std::uint32_t> pixels;

        // The three extra pixels at the end of each row make code that steps by width instead of
        // stride read the wrong pixels from the second row on.
        Picture(std::int32_t w, std::int32_t h)
            : width(w)
            , height(h)
            , stride(std::size_t(w) + 3)
        {
            pixels.assign(stride * std::size_t(h), 0xff000000u); // the unused byte and the row gaps hold junk
        }
        // Gives access to the whole stored word, top byte included, while Rgb below masks that
        // byte off for comparing.
        std::uint32_t& At(std::int32_t x, std::int32_t y)
        {
            return pixels[std::size_t(y) * stride + std::size_t(x)];
        }
        std::uint32_t Rgb(std::int32_t x, std::int32_t y) const
        {
            return pixels[std::size_t(y) * stride + std::size_t(x)] & 0xffffff;
        }
        // The view points into the pixels vector and owns nothing, so the picture has to outlive
        // it and must not be resized meanwhile.
        RgbImage View() const { return RgbImage { pixels.data(), width, height, stride }; }
    };

    struct Reduced {
        std::uint16_t bits;
        std::int32_t width;
        std::int32_t height;
        std::uint32_t stride;
        std::vector<PaletteColor> table;
        std::vector<std::uint8_t> rows;

        // The table index stored for the pixel at (x, y), y counted from the top.
        unsigned IndexAt(std::int32_t x, std::int32_t y) const
        {
            // Rows are stored bottom-up: with a height of 3, y = 0 lies at row 2 of the buffer and
            // y = 2 at row 0.
            const std::uint8_t* row = rows.data() + std::size_t(height - 1 - y) * stride;
            const std::size_t bit = std::size_t(x) * bits;
            // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 2 starts at
            // bit 8 and is shifted by 8 - 4 - 0 = 4, the high half of byte 1; x = 3 starts at bit
            // 12 and is shifted by 0, the low half.
            return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        }
        PaletteColor ColorAt(std::int32_t x, std::int32_t y) const { return table[IndexAt(x, y)]; }
    };

    Reduced Reduce(const Picture& picture, std::uint16_t bits, const ScreenPalette* fixed = nullptr)
    {
        // The stride is rounded up to whole 32-bit words, as a DIB needs: 33 pixels at 4 bits are
        // 132 bits, (132 + 31) / 32 = 5 words, so 20 bytes.
        Reduced out { bits, picture.width, picture.height,
            (std::uint32_t(picture.width) * bits + 31) / 32 * 4, {}, {} };
        // Filled with junk so that entries and padding the reducer leaves alone show up.
        out.table.assign(std::size_t(1) << bits, PaletteColor { 7, 7, 7 });
        // Every byte starts non-zero, so padding passes for zero only if the reducer wrote it.
        out.rows.assign(std::size_t(out.stride) * std::size_t(picture.height), 0xa5);
        ReduceColors(picture.View(), bits, fixed, out.table.data(), out.rows.data(), out.stride);
        return out;
    }

    // A picture of exactly `count` distinct colours spread over the whole RGB cube.
    Picture FewColors(std::int32_t w, std::int32_t h, int count, unsigned seed)
    {
        // The output of mt19937 is fixed by the C++ standard, so a seed gives the same colours on
        // each platform.
        std::mt19937 random(seed);
        std::set<std::uint32_t> chosen;
        // The set drops repeated draws, so the loop runs until there really are `count` different
        // colours.
        while (int(chosen.size()) < count)
            chosen.insert(random() & 0xffffff);
        const std::vector<std::uint32_t> colors(chosen.begin(), chosen.end());
        Picture picture(w, h);
        // Deals the colours out in turn, row by row. All of them appear only if w × h is at least
        // `count`, as with 37 × 11 = 407 pixels for 256 colours.
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                picture.At(x, y) = 0xff000000u | colors[std::size_t(y * w + x) % colors.size()];
        return picture;
    }

    // Smooth colour with noise: far more distinct colours than any table holds.
    Picture PhotoLike(std::int32_t w, std::int32_t h, unsigned seed)
    {
        std::mt19937 random(seed);
        Picture picture(w, h);
        // Red follows x, green follows y and blue the diagonal. The noise can push red and green
        // past 255, where % 256 wraps them: at width 301, x = 300 gives 254, and noise of 8 makes
        // 262, which becomes 6. So the picture also has a few sharp jumps.
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                picture.At(x, y)
                    = Rgb((x * 255 / w + int(random() % 9)) % 256, (y * 255 / h + int(random() % 9)) % 256,
                        ((x + y) * 127 / (w + h) + int(random() % 17)) % 256);
        return picture;
    }

    TEST(ColorReducerTest, PicturesWithNoMoreColorsThanTheTableComeOutExactly)
    {
        struct Case {
            std::uint16_t bits;
            int colors;
            std::int32_t width;
            std::int32_t height;
        };
        // 256 colours at 8 bits and 16 at 4 bits fill the table to its last entry, where losing a
        // single colour would show. The others leave entries over, down to a picture of one
        // colour.
        for (const Case& c : { Case { 8, 256, 37, 11 }, Case { 8, 200, 640, 480 }, Case { 4, 16, 33, 7 },
                 Case { 4, 3, 5, 5 }, Case { 8, 1, 3, 2 } }) {
            SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.colors << " colours");
            const Picture picture = FewColors(c.width, c.height, c.colors, unsigned(c.colors));
            const Reduced reduced = Reduce(picture, c.bits);
            for (std::int32_t y = 0; y < c.height; ++y)
                for (std::int32_t x = 0; x < c.width; ++x)
                    ASSERT_EQ(reduced.ColorAt(x, y), ColorOf(picture.Rgb(x, y))) << x << "," << y;
            // Reduce filled the table with { 7, 7, 7 }, so this holds only if the reducer itself
            // cleared the entries it had no colour for.
            for (std::size_t i = std::size_t(c.colors); i < reduced.table.size(); ++i)
                EXPECT_EQ(reduced.table[i], PaletteColor {}) << "unused entry " << i;
        }
    }

    TEST(ColorReducerTest, AdaptivePaletteMapsEveryPixelToItsNearestEntry)
    {
        for (std::uint16_t bits : { std::uint16_t(4), std::uint16_t(8) }) {
            SCOPED_TRACE(bits);
            const Picture picture = PhotoLike(301, 203, 5);
            const Reduced reduced = Reduce(picture, bits);
            // Collects the indices in use. Requiring all 16 or 256 of them also rules out
            // duplicate entries, because the lower of two equal ones wins each tie and the higher
            // would never be used.
            std::set<std::uint32_t> used;
            for (std::int32_t y = 0; y < picture.height; ++y)
                for (std::int32_t x = 0; x < picture.width; ++x) {
                    const PaletteColor want = ColorOf(picture.Rgb(x, y));
                    const unsigned index = reduced.IndexAt(x, y);
                    // The strict comparison keeps the first of several equally near entries, so
                    // the reducer has to break ties towards the lower index too.
                    unsigned best = 0;
                    for (unsigned e = 1; e < reduced.table.size(); ++e)
                        if (Distance(reduced.table[e], want) < Distance(reduced.table[best], want))
                            best = e;
                    ASSERT_EQ(index, best) << x << "," << y;
                    used.insert(index);
                }
            // A picture with far more colours than the table puts every entry to use.
            EXPECT_EQ(used.size(), reduced.table.size());
        }
    }

    TEST(ColorReducerTest, AdaptivePaletteKeepsTheErrorSmall)
    {
        // 4096 colours (256 greys in 16 blue levels) in 256 entries. The best
        // table keeps the blue levels and gives each entry 16 neighbouring greys:
        // a mean squared error of 2 × (16² - 1) / 12 / 3 = 14.17 a channel, and
        // no pixel more than 8 off in red and green.
        Picture picture(256, 256);
        // Red and green run through 256 greys along x, while blue steps by 16 every 16 rows, which
        // gives 256 × 16 = 4096 colours.
        for (std::int32_t y = 0; y < 256; ++y)
            for (std::int32_t x = 0; x < 256; ++x)
                picture.At(x, y) = Rgb(x, x, (y / 16) * 16);
        const Reduced reduced = Reduce(picture, 8);
        double squares = 0;
        int worst = 0;
        for (std::int32_t y = 0; y < 256; ++y)
            for (std::int32_t x = 0; x < 256; ++x) {
                const int d = Distance(reduced.ColorAt(x, y), ColorOf(picture.Rgb(x, y)));
                squares += d;
                worst = std::max(worst, d);
            }
        // The distance is the sum over three channels, so the limit is 3 × 8² = 192 for the worst
        // pixel.
        EXPECT_LE(worst, 3 * 8 * 8);
        // Dividing by 65536 pixels × 3 channels gives the mean for one channel. The factor 1.03
        // allows 3 percent over the ideal table, about 14.6.
        EXPECT_LT(squares / (256.0 * 256.0 * 3.0), 14.17 * 1.03);
    }

    TEST(ColorReducerTest, RealPaletteSnapshotIsUsedAsTheTable)
    {
        std::mt19937 random(11);
        ScreenPalette snapshot;
        // Marks the colours as a real screen colour map; while isDefault is set they are not used
        // as the table.
        snapshot.isDefault = false;
        for (int i = 0; i < 256; ++i)
            snapshot.colors.push_back(ColorOf(random() & 0xffffff));
        snapshot.colors[200] = snapshot.colors[3]; // equal entries: the lower index wins
        const Picture picture = PhotoLike(97, 31, 2);
        const Reduced reduced = Reduce(picture, 8, &snapshot);
        // The table has to match entry for entry, the repeated colour at 200 included: the
        // snapshot is neither sorted nor stripped of duplicates. The search below may therefore
        // run over the snapshot itself.
        ASSERT_EQ(reduced.table, snapshot.colors);
        for (std::int32_t y = 0; y < picture.height; ++y)
            for (std::int32_t x = 0; x < picture.width; ++x) {
                const PaletteColor want = ColorOf(picture.Rgb(x, y));
                unsigned best = 0;
                for (unsigned e = 1; e < 256; ++e)
                    if (Distance(snapshot.colors[e], want) < Distance(snapshot.colors[best], want))
                        best = e;
                ASSERT_EQ(reduced.IndexAt(x, y), best) << x << "," << y;
            }
    }

    TEST(ColorReducerTest, SmallSnapshotFillsTheStartOfTheTable)
    {
        ScreenPalette snapshot;
        snapshot.isDefault = false;
        snapshot.colors
            = { PaletteColor { 0, 0, 0 }, PaletteColor { 255, 0, 0 }, PaletteColor { 0, 0, 255 } };
        // Each pixel is near one entry without matching it. (200, 30, 30) is 55² + 30² + 30² =
        // 4825 from red but 41800 from black, so it takes index 1.
        Picture picture(3, 1);
        picture.At(0, 0) = Rgb(10, 10, 10);
        picture.At(1, 0) = Rgb(200, 30, 30);
        picture.At(2, 0) = Rgb(20, 20, 240);
        const Reduced reduced = Reduce(picture, 4, &snapshot);
        EXPECT_EQ(reduced.IndexAt(0, 0), 0u);
        EXPECT_EQ(reduced.IndexAt(1, 0), 1u);
        EXPECT_EQ(reduced.IndexAt(2, 0), 2u);
        EXPECT_EQ(reduced.table[1], (PaletteColor { 255, 0, 0 }));
        // Three colours fill entries 0 to 2 of 16; the other thirteen must be cleared, not left as
        // the junk from Reduce.
        for (std::size_t i = 3; i < 16; ++i)
            EXPECT_EQ(reduced.table[i], PaletteColor {});
    }

    TEST(ColorReducerTest, SnapshotLargerThanTheTableGivesWayToAnAdaptivePalette)
    {
        // A 256-colour screen saved at 16 colours: the picture's 12 colours all
        // come from the snapshot, and a fitted table keeps them all.
        ScreenPalette snapshot;
        snapshot.isDefault = false;
        for (int i = 0; i < 256; ++i)
            snapshot.colors.push_back(
                PaletteColor { std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7) });
        Picture picture(24, 4);
        for (std::int32_t y = 0; y < 4; ++y)
            for (std::int32_t x = 0; x < 24; ++x) {
                // Picks the entries 5, 25, 45 and so on up to 20 × 11 + 5 = 225. These are 12
                // different colours, which fit a table of 16, although cutting the snapshot off
                // after 16 entries would lose all but the first.
                const PaletteColor c = snapshot.colors[std::size_t(20 * (x % 12) + 5)];
                picture.At(x, y) = Rgb(c.red, c.green, c.blue);
            }
        const Reduced reduced = Reduce(picture, 4, &snapshot);
        for (std::int32_t x = 0; x < 24; ++x)
            EXPECT_EQ(reduced.ColorAt(x, 2), ColorOf(picture.Rgb(x, 2)));
    }

    TEST(ColorReducerTest, DefaultPaletteIsNotASnapshot)
    {
        ScreenPalette defaults; // isDefault: the screen had no colour map
        // All 256 entries hold one colour, so if this palette were taken as the table each pixel
        // would come out as (1, 2, 3).
        defaults.colors.assign(256, PaletteColor { 1, 2, 3 });
        const Picture picture = FewColors(9, 9, 40, 9);
        const Reduced reduced = Reduce(picture, 8, &defaults);
        for (std::int32_t x = 0; x < 9; ++x)
            EXPECT_EQ(reduced.ColorAt(x, 4), ColorOf(picture.Rgb(x, 4)));
    }

    TEST(ColorReducerTest, OneBitIsBlackAndWhiteByLuminance)
    {
        struct Case {
            std::uint32_t rgb;
            unsigned white;
        };
        // The greys 127 and 128 pin the threshold between them. The pure colours show that the
        // channels are weighted: a plain average would make (0, 255, 0) black at 85 and (255, 0,
        // 255) white at 170, the opposite of what is expected here.
        const std::vector<Case> cases {
            { Rgb(0, 0, 0), 0 },
            { Rgb(255, 255, 255), 1 },
            { Rgb(128, 128, 128), 1 },
            { Rgb(127, 127, 127), 0 },
            { Rgb(255, 0, 0), 0 },
            { Rgb(0, 255, 0), 1 },
            { Rgb(0, 0, 255), 0 },
            { Rgb(255, 255, 0), 1 },
            { Rgb(0, 255, 255), 1 },
            { Rgb(255, 0, 255), 0 },
            { Rgb(100, 140, 200), 1 },
            { Rgb(200, 100, 60), 0 },
        };
        Picture picture(std::int32_t(cases.size()), 1);
        for (std::size_t i = 0; i < cases.size(); ++i)
            picture.At(std::int32_t(i), 0) = 0xff000000u | cases[i].rgb;
        // No colours are added and isDefault is left alone, so a palette is passed but it is no
        // snapshot, and the fixed black and white table applies.
        ScreenPalette defaults;
        const Reduced reduced = Reduce(picture, 1, &defaults);
        // Black has to be entry 0 and white entry 1, since the loop below compares the raw index
        // with the `white` flag.
        EXPECT_EQ(reduced.table[0], (PaletteColor { 0, 0, 0 }));
        EXPECT_EQ(reduced.table[1], (PaletteColor { 255, 255, 255 }));
        for (std::size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(reduced.IndexAt(std::int32_t(i), 0), cases[i].white) << std::hex << cases[i].rgb;
    }

    TEST(ColorReducerTest, OneBitUsesATwoColourSnapshot)
    {
        ScreenPalette snapshot;
        snapshot.isDefault = false;
        snapshot.colors = { PaletteColor { 0, 0, 128 }, PaletteColor { 255, 255, 0 } };
        Picture picture(2, 1);
        // The first pixel is 5² + 15² + 10² = 350 from the yellow entry, and the second is 38² =
        // 1444 from the dark blue one. Both get the index of their nearest entry, in a table that
        // is not black and white.
        picture.At(0, 0) = Rgb(250, 240, 10);
        picture.At(1, 0) = Rgb(0, 0, 90);
        const Reduced reduced = Reduce(picture, 1, &snapshot);
        EXPECT_EQ(reduced.table[0], snapshot.colors[0]);
        EXPECT_EQ(reduced.IndexAt(0, 0), 1u);
        EXPECT_EQ(reduced.IndexAt(1, 0), 0u);
    }

    TEST(ColorReducerTest, RowsArePackedBottomUpWithZeroPadding)
    {
        // Odd widths at every depth. A snapshot of greys makes the index of each
        // pixel its grey level, whatever the picture holds.
        for (std::uint16_t bits : { std::uint16_t(1), std::uint16_t(4), std::uint16_t(8) }) {
            for (std::int32_t width : { 1, 3, 5, 9, 33 }) {
                SCOPED_TRACE(testing::Message() << bits << " bits, width " << width);
                const int levels = 1 << bits;
                ScreenPalette greys;
                greys.isDefault = false;
                for (int level = 0; level < levels; ++level) {
                    // At 1 bit the two levels become 0 and 255; at 4 and 8 bits the grey value is
                    // the level itself. Each pixel then matches exactly one entry, and its index
                    // is known without a search.
                    const std::uint8_t grey = std::uint8_t(bits == 1 ? level * 255 : level);
                    greys.colors.push_back(PaletteColor { grey, grey, grey });
                }
                Picture picture(width, 3);
                for (std::int32_t y = 0; y < 3; ++y)
                    for (std::int32_t x = 0; x < width; ++x) {
                        // Steps of 5 along a row and 3 down make neighbouring pixels and rows
                        // differ, so a swapped pixel or row shows. At 1 bit this is a
                        // checkerboard.
                        const int level = (x * 5 + y * 3) % levels;
                        const int grey = bits == 1 ? level * 255 : level;
                        picture.At(x, y) = Rgb(grey, grey, grey);
                    }
                const Reduced reduced = Reduce(picture, bits, &greys);
                for (std::int32_t y = 0; y < 3; ++y) {
                    const std::uint8_t* row = reduced.rows.data() + std::size_t(2 - y) * reduced.stride;
                    std::vector<std::uint8_t> expected(reduced.stride, 0);
                    for (std::int32_t x = 0; x < width; ++x) {
                        const unsigned level = unsigned((x * 5 + y * 3) % levels);
                        const std::size_t bit = std::size_t(x) * bits;
                        // Packs the expected row independently of the reducer. At 4 bits and width
                        // 3 the top row has levels 0, 5 and 10, giving the bytes 05 a0 00 00: half
                        // a byte and two whole bytes of padding, all zero.
                        expected[bit / 8] |= std::uint8_t(level << (8 - bits - bit % 8));
                    }
                    EXPECT_EQ(std::vector<std::uint8_t>(row, row + reduced.stride), expected) << "row " << y;
                }
            }
        }
    }

    TEST(ColorReducerTest, SameInputGivesTheSameOutput)
    {
        // At 560,000 pixels this is the largest picture here. Any dependence on leftover state or
        // on the order of work would show as a difference between the two runs.
        const Picture picture = PhotoLike(800, 700, 3);
        for (std::uint16_t bits : { std::uint16_t(4), std::uint16_t(8) }) {
            const Reduced first = Reduce(picture, bits);
            const Reduced second = Reduce(picture, bits);
            EXPECT_EQ(first.table, second.table);
            EXPECT_EQ(first.rows, second.rows);
        }
    }

    TEST(ColorReducerTest, OtherDepthsAndEmptyPicturesWriteNoRows)
    {
        const Picture picture = FewColors(4, 4, 5, 1);
        std::vector<PaletteColor> table(256, PaletteColor { 9, 9, 9 });
        std::vector<std::uint8_t> rows(64, 0x5a);
        // A depth of 16 has no colour table, so the call must leave both buffers as they are, the
        // table included.
        ReduceColors(picture.View(), 16, nullptr, table.data(), rows.data(), 8);
        EXPECT_EQ(table[0], (PaletteColor { 9, 9, 9 }));
        EXPECT_EQ(rows[0], 0x5a);

        // Only the width is zero; the height stays 4. An empty picture still gets its table
        // cleared, unlike the unsupported depth above.
        const RgbImage empty { picture.pixels.data(), 0, 4, picture.stride };
        ReduceColors(empty, 8, nullptr, table.data(), rows.data(), 4);
        EXPECT_EQ(table[0], PaletteColor {}); // the table is still set
        EXPECT_EQ(rows[0], 0x5a);
    }

} // namespace
} // namespace zentak::image
