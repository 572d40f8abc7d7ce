// Making the packed DIB of a capture from the screen's own pixels.
#include <gtest/gtest.h>

#include "image/CDibImage.h"
#include "image/DefaultPalette.h"
#include "image/TestBlockAllocator.h"
#include "image/TestPictures.h"

namespace zentak::image {
namespace {

    using testing::BytesOf;
    using testing::DibRows;
    using testing::DirectBitmap;
    using testing::IndexedBitmap;
    using testing::Le16;
    using testing::Le32;
    using testing::TestBlockAllocator;
    using testing::XrgbBitmap;

    // For pixels smaller than a byte the same setting also tells which end of the byte holds the
    // leftmost pixel: the low bits for kLsb, the high bits for kMsb.
    constexpr ByteOrder kLsb = ByteOrder::LsbFirst;
    constexpr ByteOrder kMsb = ByteOrder::MsbFirst;

    // Packs three channels of 0 to 31 into the low 15 bits and leaves the top bit clear. Larger
    // values are not masked and would spill into the neighbouring channel. For example, (1, 2, 3)
    // gives 1024 + 64 + 3 = 1091.
    std::uint32_t Rgb555(std::uint32_t r, std::uint32_t g, std::uint32_t b)
    {
        return (r << 10) | (g << 5) | b;
    }

    // Four entries are fewer than a 4-bit or 8-bit colour table holds, so the tests also see what
    // fills the rest of the table.
    const std::vector<PaletteColor> kColormap
        = { { 0, 0, 0 }, { 255, 255, 255 }, { 10, 20, 30 }, { 200, 100, 50 } };

    // One screen format together with the DIB expected from it. The name appears in the trace when
    // a check fails.
    struct ScreenCase {
        const char* name;
        DeviceBitmap bitmap;
        // The expected depth of the DIB, which can differ from the screen's: depths 15 and 16 both
        // give 16, and depth 24 in 32-bit pixels gives 32.
        std::uint16_t dibBits;
        std::vector<std::uint32_t> dibValues; // what the DIB's pixels must hold, top row first
    };

    // Builds each screen as raw device pixels and states the expected values separately, so the
    // conversion is not checked against itself.
    std::vector<ScreenCase> ScreenCases()
    {
        // The three channels of each colour differ, so a swapped channel or byte order changes the
        // value.
        const std::vector<std::uint32_t> rgb = { 0x112233, 0x445566, 0x778899, 0xaabbcc, 0xddeeff, 0x010203 };
        std::vector<ScreenCase> cases;
        // The 0x7f in the unused top byte lies outside the colour masks and must not reach the
        // DIB: the expected values are the plain colours.
        cases.push_back(
            { "depth 24 in 32-bit pixels, top byte not zero", XrgbBitmap(3, 2, rgb, 0x7f), 32, rgb });
        cases.push_back({ "depth 24 in 32-bit pixels, most significant byte first",
            DirectBitmap(3, 2, 24, 32, 0xff0000, 0xff00, 0xff, kMsb, rgb), 32, rgb });
        cases.push_back({ "depth 24 in 24-bit pixels",
            DirectBitmap(3, 2, 24, 24, 0xff0000, 0xff00, 0xff, kLsb, rgb), 24, rgb });
        // Red sits in the low byte here, so 0x332211 means red 0x11, green 0x22 and blue 0x33 and
        // must become 0x112233. Copying the pixels unchanged would fail.
        cases.push_back({ "depth 24 with red and blue swapped",
            DirectBitmap(3, 2, 24, 32, 0xff, 0xff00, 0xff0000, kLsb,
                { 0x332211, 0x665544, 0x998877, 0xccbbaa, 0xffeedd, 0x030201 }),
            32, rgb });
        // 10-bit channels rounded to 8 bits: 512 -> 128, 2 -> 0, 3 -> 1, 1020 -> 254.
        const auto rgb30
            = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (r << 20) | (g << 10) | b; };
        // The third pixel tests values near a rounding limit: 1021 * 255 / 1023 is just over 254.5
        // and becomes 255, while 4 and 5 both round to 1.
        cases.push_back({ "depth 30",
            DirectBitmap(3, 1, 30, 32, 0x3ff00000, 0xffc00, 0x3ff, kLsb,
                { rgb30(1023, 0, 512), rgb30(2, 3, 1020), rgb30(1021, 4, 5) }),
            32, { 0xff0080, 0x0001fe, 0xff0101 } });
        // 6-bit green rounded to 5 bits: 63 -> 31, 32 -> 16, 2 -> 1, 1 -> 0.
        const auto rgb565
            = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (r << 11) | (g << 5) | b; };
        cases.push_back({ "depth 16 (5-6-5)",
            DirectBitmap(4, 1, 16, 16, 0xf800, 0x07e0, 0x001f, kLsb,
                { rgb565(31, 63, 0), rgb565(0, 32, 31), rgb565(1, 2, 3), rgb565(4, 1, 5) }),
            16, { Rgb555(31, 31, 0), Rgb555(0, 16, 31), Rgb555(1, 1, 3), Rgb555(4, 0, 5) } });
        // The first pixel is 0xffe0, stored with 0xff first. Read in the wrong order it would be
        // 0xe0ff, with quite different channels.
        cases.push_back({ "depth 16 (5-6-5), most significant byte first",
            DirectBitmap(2, 1, 16, 16, 0xf800, 0x07e0, 0x001f, kMsb, { rgb565(31, 63, 0), rgb565(1, 2, 3) }),
            16, { Rgb555(31, 31, 0), Rgb555(1, 1, 3) } });
        // The bit 0x8000 belongs to no mask, so the first pixel must come out as if it had never
        // been set.
        cases.push_back({ "depth 15, unused top bit set",
            DirectBitmap(3, 1, 15, 16, 0x7c00, 0x03e0, 0x001f, kLsb,
                { 0x8000 | Rgb555(1, 2, 3), Rgb555(31, 0, 31), Rgb555(0, 31, 0) }),
            16, { Rgb555(1, 2, 3), Rgb555(31, 0, 31), Rgb555(0, 31, 0) } });
        cases.push_back({ "depth 15, most significant byte first",
            DirectBitmap(3, 1, 15, 16, 0x7c00, 0x03e0, 0x001f, kMsb,
                { Rgb555(1, 2, 3), Rgb555(31, 0, 31), Rgb555(0, 31, 0) }),
            16, { Rgb555(1, 2, 3), Rgb555(31, 0, 31), Rgb555(0, 31, 0) } });
        // Five pixels in a row is an odd number: at 4 bits each they take two and a half bytes,
        // which tests the half-used byte as well as the row padding. The second row differs from
        // the first, so a wrong row order shows.
        const std::vector<std::uint8_t> indices = { 0, 1, 2, 3, 3, 2, 1, 0, 1, 2 };
        const std::vector<std::uint32_t> values(indices.begin(), indices.end());
        cases.push_back({ "depth 8", IndexedBitmap(5, 2, 8, 8, kLsb, indices, kColormap), 8, values });
        cases.push_back({ "depth 4, leftmost pixel in the low bits",
            IndexedBitmap(5, 2, 4, 4, kLsb, indices, kColormap), 4, values });
        cases.push_back({ "depth 4, leftmost pixel in the high bits",
            IndexedBitmap(5, 2, 4, 4, kMsb, indices, kColormap), 4, values });
        // Each pixel has a byte of its own on the screen, but the DIB must still pack two into
        // one.
        cases.push_back(
            { "depth 4 in 8-bit pixels", IndexedBitmap(5, 2, 4, 8, kLsb, indices, kColormap), 4, values });
        // Nine pixels to a row put the last one alone in a second byte.
        const std::vector<std::uint8_t> bits = { 1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1 };
        const std::vector<std::uint32_t> bitValues(bits.begin(), bits.end());
        cases.push_back({ "depth 1, leftmost pixel in the low bit",
            IndexedBitmap(9, 2, 1, 1, kLsb, bits, { { 0, 0, 0 }, { 255, 255, 255 } }), 1, bitValues });
        cases.push_back({ "depth 1, leftmost pixel in the high bit",
            IndexedBitmap(9, 2, 1, 1, kMsb, bits, { { 0, 0, 0 }, { 255, 255, 255 } }), 1, bitValues });
        return cases;
    }

    TEST(LoadFromBitmap, KeepsTheScreensOwnDepthForEveryScreenFormat)
    {
        for (const ScreenCase& c : ScreenCases()) {
            SCOPED_TRACE(c.name);
            // Declared before the image, so the image and its block are destroyed while the
            // allocator still exists.
            TestBlockAllocator heap; // fresh storage holds 0xCD: every byte must be written
            CDibImage image;
            ScreenPalette palette;
            ASSERT_TRUE(image.LoadFromBitmap(c.bitmap, palette));
            EXPECT_EQ(image.m_nBitCount, c.dibBits);
            EXPECT_EQ(image.m_nWidth, c.bitmap.width);
            EXPECT_EQ(image.m_nHeight, c.bitmap.height);

            const std::vector<std::uint8_t> rows
                = DibRows(c.bitmap.width, c.bitmap.height, c.dibBits, c.dibValues);
            // Depths up to 8 have a full table of four-byte entries: 8 bytes at depth 1, 64 at
            // depth 4 and 1024 at depth 8. Deeper pictures have none.
            const std::size_t tableBytes = c.dibBits <= 8 ? 4u << c.dibBits : 0;
            const auto bytes = BytesOf(image.m_hBlock);
            // The block may be larger than asked for, so this is a lower limit and not an exact
            // size.
            ASSERT_GE(bytes.size(), 40 + tableBytes + rows.size());
            EXPECT_EQ(Le32(bytes, 0), 40u);
            EXPECT_EQ(static_cast<std::int32_t>(Le32(bytes, 4)), c.bitmap.width);
            // The height is stored as a positive number, which in a DIB means that the bottom row
            // comes first.
            EXPECT_EQ(static_cast<std::int32_t>(Le32(bytes, 8)), c.bitmap.height);
            EXPECT_EQ(Le16(bytes, 12), 1);
            EXPECT_EQ(Le16(bytes, 14), c.dibBits);
            EXPECT_EQ(Le32(bytes, 16), 0u);
            EXPECT_EQ(Le32(bytes, 20), rows.size());
            // The last four header fields stay zero. As the storage starts out as 0xCD, this also
            // proves that they were written.
            for (std::size_t at = 24; at < 40; at += 4)
                EXPECT_EQ(Le32(bytes, at), 0u) << "header field at " << at;
            // The pixels follow the header and the table directly; at depth 8 they start at 40 +
            // 1024 = 1064. The padding bytes of each row are compared too.
            EXPECT_EQ(std::vector<std::uint8_t>(
                          bytes.begin() + 40 + tableBytes, bytes.begin() + 40 + tableBytes + rows.size()),
                rows);

            if (c.bitmap.isPaletteBased()) {
                EXPECT_FALSE(palette.isDefault);
                EXPECT_EQ(palette.colors, c.bitmap.colormap);
                for (std::size_t i = 0; i < tableBytes / 4; ++i) {
                    // Table entries beyond the screen's colour map must equal a default
                    // PaletteColor; with four colours at depth 8 that is entries 4 to 255.
                    const PaletteColor expected
                        = i < c.bitmap.colormap.size() ? c.bitmap.colormap[i] : PaletteColor {};
                    // A table entry holds blue, green, red and a zero byte, the reverse of the
                    // order in which PaletteColor is written here.
                    EXPECT_EQ(bytes[40 + 4 * i], expected.blue) << i;
                    EXPECT_EQ(bytes[40 + 4 * i + 1], expected.green) << i;
                    EXPECT_EQ(bytes[40 + 4 * i + 2], expected.red) << i;
                    EXPECT_EQ(bytes[40 + 4 * i + 3], 0) << i;
                }
            } else {
                EXPECT_TRUE(palette.isDefault);
                EXPECT_EQ(palette.colors, DefaultPalette().colors);
            }
        }
    }

    TEST(LoadFromBitmap, WithoutMemoryGivesNoBlockButSetsTheNumbers)
    {
        TestBlockAllocator heap;
        // Makes the first allocation fail, which is the one for the picture's block.
        heap.FailAllocation(1);
        CDibImage image;
        ScreenPalette palette;
        EXPECT_FALSE(image.LoadFromBitmap(XrgbBitmap(3, 2, { 1, 2, 3, 4, 5, 6 }), palette));
        EXPECT_FALSE(image.m_hBlock);
        // The size and depth describe the bitmap that was offered, even though no block holds it,
        // so they do not tell whether a picture is present; m_hBlock does.
        EXPECT_EQ(image.m_nWidth, 3);
        EXPECT_EQ(image.m_nHeight, 2);
        EXPECT_EQ(image.m_nBitCount, 32);
        EXPECT_TRUE(palette.colors.empty()) << "the document's palette stays empty";
        EXPECT_EQ(heap.live(), 0);
    }

    TEST(LoadFromBitmap, WithoutMemoryForThePaletteSnapshotKeepsThePictureAndLeavesThePaletteEmpty)
    {
        TestBlockAllocator heap;
        heap.FailAllocation(2); // the block comes first, then the snapshot
        CDibImage image;
        ScreenPalette palette;
        // Losing the palette is not a failure of the load: the result is still true and the
        // picture is kept.
        EXPECT_TRUE(image.LoadFromBitmap(IndexedBitmap(2, 1, 8, 8, kLsb, { 2, 3 }, kColormap), palette));
        EXPECT_TRUE(image.m_hBlock);
        EXPECT_TRUE(palette.colors.empty());
        const auto bytes = BytesOf(image.m_hBlock);
        // Entry 3 starts at 40 + 12 and its red is two bytes further on, which must be the 200 of
        // { 200, 100, 50 }.
        EXPECT_EQ(bytes[40 + 4 * 3 + 2], 200) << "the colour table still comes from the screen's colour map";
    }

    TEST(LoadFromBitmap, ABitmapThatDoesNotHoldTogetherGivesNoBlock)
    {
        DeviceBitmap shortPixels = XrgbBitmap(3, 2, { 1, 2, 3, 4, 5, 6 });
        // A single missing byte at the end is enough to refuse the bitmap.
        shortPixels.pixels.resize(shortPixels.pixels.size() - 1);
        DeviceBitmap overlappingMasks = XrgbBitmap(1, 1, { 1 });
        // A green mask of 0xffff also covers the low byte, which belongs to blue.
        overlappingMasks.greenMask = 0xffff;
        DeviceBitmap narrowLines = XrgbBitmap(3, 2, { 1, 2, 3, 4, 5, 6 });
        // Three pixels of four bytes need 12 bytes a line, and 8 hold only two of them.
        narrowLines.bytesPerLine = 8;
        DeviceBitmap depth16In8Bits = IndexedBitmap(1, 1, 8, 8, kLsb, { 0 }, kColormap);
        // A pixel of 8 bits cannot hold 16 bits of colour.
        depth16In8Bits.depth = 16;
        for (const DeviceBitmap* bitmap :
            { &shortPixels, &overlappingMasks, &narrowLines, &depth16In8Bits }) {
            TestBlockAllocator heap;
            CDibImage image;
            ScreenPalette palette;
            EXPECT_FALSE(image.LoadFromBitmap(*bitmap, palette));
            EXPECT_FALSE(image.m_hBlock);
            // As when memory runs out, the numbers are set although the load is refused.
            EXPECT_EQ(image.m_nWidth, bitmap->width);
            EXPECT_EQ(heap.live(), 0);
        }
    }

    TEST(MakeScreenPalette, RealPaletteFromAColourMapOfAtMost256Entries)
    {
        DeviceBitmap bitmap = IndexedBitmap(1, 1, 8, 8, kLsb, { 0 }, kColormap);
        auto palette = CDibImage::MakeScreenPalette(bitmap);
        ASSERT_TRUE(palette);
        EXPECT_FALSE(palette->isDefault);
        EXPECT_EQ(palette->colors, kColormap);

        // One entry over the limit of 256: the map is not cut short but ignored as a whole, and
        // the default palette of 20 colours is given instead.
        bitmap.colormap.assign(257, PaletteColor { 1, 2, 3 });
        palette = CDibImage::MakeScreenPalette(bitmap);
        ASSERT_TRUE(palette);
        EXPECT_TRUE(palette->isDefault);
        EXPECT_EQ(palette->colors.size(), 20u);
    }

    TEST(MakeScreenPalette, DirectColourScreenGetsTheDefaultPaletteEvenWithAColourMap)
    {
        DeviceBitmap bitmap = XrgbBitmap(1, 1, { 0 });
        bitmap.colormap = kColormap; // a DirectColor visual's map does not name the pixels' colours
        const auto palette = CDibImage::MakeScreenPalette(bitmap);
        ASSERT_TRUE(palette);
        // The pixels of this screen are colours and not indices, so having a colour map must not
        // be enough to make a real palette.
        EXPECT_TRUE(palette->isDefault);
        EXPECT_EQ(palette->colors, DefaultPalette().colors);
        EXPECT_EQ(palette->colors.front(), (PaletteColor { 0, 0, 0 }));
        EXPECT_EQ(palette->colors.back(), (PaletteColor { 255, 255, 255 }));
    }

    TEST(MakeScreenPalette, WithoutMemoryGivesNone)
    {
        TestBlockAllocator heap;
        // The snapshot takes its storage from the same allocator as the blocks, so the first
        // allocation to fail is the palette's own.
        heap.FailAllocation(1);
        EXPECT_FALSE(CDibImage::MakeScreenPalette(IndexedBitmap(1, 1, 8, 8, kLsb, { 0 }, kColormap)));
        EXPECT_EQ(heap.live(), 0);
    }

} // namespace
} // namespace zentak::image
