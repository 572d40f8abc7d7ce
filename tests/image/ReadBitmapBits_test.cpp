// Reading the device bitmap again at 1, 4 and 8 bits, and at its own depth.
#include <gtest/gtest.h>

#include "image/BlockLock.h"
#include "image/CDibImage.h"
#include "image/DefaultPalette.h"
#include "image/DibRgbRows.h"
#include "image/TestBlockAllocator.h"
#include "image/TestPictures.h"

namespace zentak::image {
namespace {

    using testing::BytesOf;
    using testing::DirectBitmap;
    using testing::IndexedBitmap;
    using testing::Le32;
    using testing::TestBlockAllocator;
    using testing::XrgbBitmap;

    constexpr ByteOrder kLsb = ByteOrder::LsbFirst;

    // The picture a block holds, as 0x00RRGGBB, top row first.
    std::vector<std::uint32_t> PixelsOf(const MemoryBlock& block)
    {
        // The view reads the bytes that the lock gives out, so the lock is held until the pixels
        // have been expanded. A block that can't be read as a bitmap gives an empty list, which
        // fails the comparison in the tests.
        BlockLock lock(block);
        const auto view = PackedDibView::Of(lock.bytes(), lock.size());
        if (!view)
            return {};
        return ExpandDibRegion(*view, Rect { 0, 0, view->width(), view->height() }).pixels;
    }

    // The rows are black white white, black black white, white white black. No mirrored or
    // upside-down copy equals this, so a wrong row or pixel order shows up.
    const std::vector<std::uint32_t> kBlackWhite
        = { 0, 0xffffff, 0xffffff, 0, 0, 0xffffff, 0xffffff, 0xffffff, 0 };

    TEST(ReadBitmapBits, ReducesAPictureTo1And4And8BitsWithTheFullColourTable)
    {
        // 565 pixels: white is 0xffff, black 0.
        std::vector<std::uint32_t> units565;
        for (std::uint32_t p : kBlackWhite)
            units565.push_back(p ? 0xffff : 0);
        // The same picture in four pixel layouts; each must reduce to the same result.
        const DeviceBitmap screens[] = {
            XrgbBitmap(3, 3, kBlackWhite),
            XrgbBitmap(3, 3, kBlackWhite, 0xff), // the unused top byte of each pixel is set
            DirectBitmap(3, 3, 16, 16, 0xf800, 0x07e0, 0x001f, kLsb, units565),
            DirectBitmap(3, 3, 24, 24, 0xff0000, 0xff00, 0xff, kLsb, kBlackWhite),
        };
        for (const DeviceBitmap& screen : screens) {
            for (std::uint16_t depth : { 1, 4, 8 }) {
                SCOPED_TRACE(
                    ::testing::Message() << "depth " << depth << " from " << screen.bitsPerPixel << " bits");
                MemoryBlock block = CDibImage::ReadBitmapBits(screen, depth, &DefaultPalette());
                ASSERT_TRUE(block);
                const auto bytes = BytesOf(block);
                // Rows are padded to whole 32-bit units. Three pixels take 3, 12 or 24 bits, so
                // the stride is 4 bytes at each of the three depths.
                const std::uint32_t stride = (3 * depth + 31) / 32 * 4;
                // Offset 14 in the 40-byte info header is the bit count; its low byte is enough
                // for these depths.
                EXPECT_EQ(bytes[14], depth);
                EXPECT_EQ(Le32(bytes, 0), 40u);
                EXPECT_EQ(Le32(bytes, 20), stride * 3) << "biSizeImage";
                // The table has 4 bytes for each of 2^depth entries: 8, 64 or 1024 bytes. The
                // block may be larger than the sum, so only a lower bound is checked.
                EXPECT_GE(block.Size(), 40 + (4u << depth) + stride * 3);
                EXPECT_EQ(PixelsOf(block), kBlackWhite);
                EXPECT_FALSE(block.IsLocked());
            }
        }
    }

    TEST(ReadBitmapBits, ReadsTheScreensOwnPixelsInPlaceWhenTheyAlreadyAre0x00RRGGBB)
    {
        // The counting allocator is in place before the read, so the one allocation expected is
        // the returned block itself.
        TestBlockAllocator heap;
        MemoryBlock block = CDibImage::ReadBitmapBits(XrgbBitmap(3, 3, kBlackWhite), 8, nullptr);
        ASSERT_TRUE(block);
        EXPECT_EQ(heap.allocations(), 1) << "no converted copy of the picture";
    }

    TEST(ReadBitmapBits, UsesTheColoursOfARealPaletteSnapshot)
    {
        // Five colours fit into the 16 entries of a 4-bit table as well as into 256, so both
        // depths must give every colour back unchanged.
        const std::vector<PaletteColor> colormap
            = { { 9, 9, 9 }, { 200, 10, 10 }, { 10, 200, 10 }, { 10, 10, 200 }, { 1, 2, 3 } };
        const std::vector<std::uint8_t> indices = { 4, 3, 2, 1, 0, 1, 2, 3, 4 };
        const DeviceBitmap screen = IndexedBitmap(3, 3, 8, 8, kLsb, indices, colormap);
        ScreenPalette palette;
        palette.colors = colormap;
        palette.isDefault = false;
        std::vector<std::uint32_t> expected;
        for (std::uint8_t i : indices)
            expected.push_back(
                (std::uint32_t { colormap[i].red } << 16) | (colormap[i].green << 8) | colormap[i].blue);

        for (std::uint16_t depth : { 4, 8 }) {
            MemoryBlock block = CDibImage::ReadBitmapBits(screen, depth, &palette);
            ASSERT_TRUE(block) << depth;
            EXPECT_EQ(PixelsOf(block), expected) << depth;
        }
        // At its own depth the indices stay exactly as the screen had them.
        MemoryBlock own = CDibImage::ReadBitmapBits(screen, 8, &palette);
        const auto bytes = BytesOf(own);
        // The pixels start after the header of 40 bytes and the table of 256 * 4 = 1024. Rows of 3
        // indices are padded to 4 bytes, so the top row, stored last, starts 8 bytes further on.
        // The bottom row is 2, 3, 4 and the top row 4, 3, 2.
        EXPECT_EQ(bytes[40 + 1024], 2) << "the block starts with the bottom row";
        EXPECT_EQ(bytes[40 + 1024 + 8], 4) << "and ends with the top row";
    }

    TEST(ReadBitmapBits, DepthZeroReadsTheScreensOwnDepthAgain)
    {
        std::vector<std::uint32_t> units565 = { 0x1234, 0xffff, 0x0841 };
        const DeviceBitmap screens[] = {
            XrgbBitmap(3, 1, { 0x102030, 0x405060, 0x708090 }),
            DirectBitmap(3, 1, 16, 16, 0xf800, 0x07e0, 0x001f, kLsb, units565),
            DirectBitmap(3, 1, 24, 24, 0xff0000, 0xff00, 0xff, kLsb, { 0x102030, 0x405060, 0x708090 }),
            IndexedBitmap(
                3, 1, 4, 4, kLsb, { 1, 2, 3 }, { { 0, 0, 0 }, { 1, 1, 1 }, { 2, 2, 2 }, { 3, 3, 3 } }),
        };
        for (const DeviceBitmap& screen : screens) {
            CDibImage image;
            ScreenPalette palette;
            // The load takes the palette by reference, and the read below is given the same
            // object, so both work from the same colours.
            ASSERT_TRUE(image.LoadFromBitmap(screen, palette));
            MemoryBlock again = CDibImage::ReadBitmapBits(screen, 0, &palette);
            ASSERT_TRUE(again);
            // The comparison covers the header, the colour table and biSizeImage bytes of pixels.
            // What a block may hold beyond that is not part of the picture.
            const auto size
                = 40 + CDibImage::ColorTableBytes(BytesOf(image.m_hBlock).data()) + Le32(BytesOf(again), 20);
            EXPECT_EQ(BytesOf(again, size), BytesOf(image.m_hBlock, size)) << screen.bitsPerPixel;
        }
    }

    TEST(ReadBitmapBits, GivesNoneForABadBitmapAnUnknownDepthOrNoMemory)
    {
        DeviceBitmap broken = XrgbBitmap(3, 3, kBlackWhite);
        // The header fields still describe 3 x 3 pixels, but there is no data behind them.
        broken.pixels.clear();
        EXPECT_FALSE(CDibImage::ReadBitmapBits(broken, 8, nullptr));
        // Depth 16 is refused here even though it is a valid bitmap depth: besides 0 for the
        // screen's own, this function serves 1, 4 and 8.
        for (std::uint16_t depth : { 2, 3, 7, 16 })
            EXPECT_FALSE(CDibImage::ReadBitmapBits(XrgbBitmap(3, 3, kBlackWhite), depth, nullptr)) << depth;

        const DeviceBitmap screen16
            = DirectBitmap(3, 1, 16, 16, 0xf800, 0x07e0, 0x001f, kLsb, { 0, 0xffff, 0 });
        // Reducing a 16-bit screen takes more than one allocation. When the second one fails, the
        // first block must be released again, which live() == 0 confirms.
        for (int failing = 1; failing <= 2; ++failing) {
            TestBlockAllocator heap;
            heap.FailAllocation(failing);
            EXPECT_FALSE(CDibImage::ReadBitmapBits(screen16, 1, nullptr)) << failing;
            EXPECT_EQ(heap.live(), 0) << failing;
        }
        // A new allocator starts its count afresh, and reading at the own depth must already fail
        // with its first allocation.
        TestBlockAllocator heap;
        heap.FailAllocation(1);
        EXPECT_FALSE(CDibImage::ReadBitmapBits(screen16, 0, nullptr)) << "own depth";
        EXPECT_EQ(heap.live(), 0);
    }

} // namespace
} // namespace zentak::image
