// Converting a packed DIB to 16, 24 and 32 bits, and the dispatch between the two roads.
#include <gtest/gtest.h>

#include "image/BlockLock.h"
#include "image/CDibImage.h"
#include "image/ChannelScaling.h"
#include "image/DibLayout.h"
#include "image/TestBlockAllocator.h"
#include "image/TestPictures.h"

namespace zentak::image {
namespace {

    using testing::BytesOf;
    using testing::DibRows;
    using testing::IndexedBitmap;
    using testing::Le32;
    using testing::TestBlockAllocator;
    using testing::XrgbBitmap;

    // A block the way the program makes them, holding `values` (see DibRows), with
    // `table` as its colour table at 1, 4 and 8 bits.
    MemoryBlock MakeBlock(std::int32_t width, std::int32_t height, std::uint16_t bits,
        const std::vector<std::uint32_t>& values, const std::vector<PaletteColor>& table = {})
    {
        const auto rows = DibRows(width, height, bits, values);
        // The block is laid out as a 40-byte header, the colour table and then the rows. Depths
        // without a table must give 0 here for the rows to start at byte 40.
        const std::size_t tableBytes = dib_layout::ColorTableBytes(bits);
        // Zeroing covers what the code below does not write: table entries beyond those given, and
        // the fourth byte of each entry.
        MemoryBlock block = MemoryBlock::Allocate(40 + tableBytes + rows.size(), BlockFill::Zeroed);
        // The writes below go through this lock's pointer, so the lock has to live until the last
        // of them.
        BlockLock lock(block);
        BitmapInfoHeader::ForPicture(width, height, bits, static_cast<std::uint32_t>(rows.size()))
            .Store(lock.bytes());
        for (std::size_t i = 0; i < table.size(); ++i) {
            // A DIB colour entry is stored blue first, whereas PaletteColor lists red first: {
            // 0xfe, 0x80, 0x01 } becomes the bytes 01 80 fe 00.
            lock.bytes()[40 + 4 * i] = table[i].blue;
            lock.bytes()[40 + 4 * i + 1] = table[i].green;
            lock.bytes()[40 + 4 * i + 2] = table[i].red;
        }
        std::copy(rows.begin(), rows.end(), lock.bytes() + 40 + tableBytes);
        return block;
    }

    std::uint32_t To555(std::uint32_t xrgb) { return XrgbTo555(xrgb); }

    TEST(ChannelScaling, RoundsTo5BitsAndSpreadsBackEvenly)
    {
        // Checks each input against rounded integer division, where adding 127, half of 255,
        // rounds to nearest. For 4 this is (124 + 127) / 255 = 0, and for 5 it is (155 + 127) /
        // 255 = 1, where truncating would still give 0.
        for (std::uint32_t v = 0; v < 256; ++v)
            ASSERT_EQ(RoundTo5Bits(v), (v * 31 + 127) / 255) << v;
        for (std::uint32_t v = 0; v < 1024; ++v)
            ASSERT_EQ(Round10To8Bits(v), (v * 255 + 511) / 1023) << v;
        EXPECT_EQ(RoundTo5Bits(4), 0u);
        EXPECT_EQ(RoundTo5Bits(5), 1u) << "rounds rather than truncates";
        EXPECT_EQ(RoundTo5Bits(255), 31u);
        EXPECT_EQ(ExpandFrom5Bits(0), 0u);
        EXPECT_EQ(ExpandFrom5Bits(31), 255u);
        // 16 × 255 / 31 is 131.6, which rounds to 132. A plain shift by three would give 128 and
        // could never reach 255 for 31.
        EXPECT_EQ(ExpandFrom5Bits(16), 132u);
    }

    // One conversion: the same 3 x 2 picture as stored values at the source depth and as the
    // values expected at the target depth. Both sides hold table indices, 5-bit packed values or
    // 24-bit colours, depending on their depth.
    struct ConversionCase {
        const char* name;
        std::uint16_t sourceBits;
        std::vector<std::uint32_t> source; // top row first, as DibRows takes them
        std::uint16_t targetBits;
        std::vector<std::uint32_t> target;
    };

    // Entries 0 and 1 have to stay black and white, because the 1-bit cases read this table too
    // and expect 0 and 0xffffff.
    const std::vector<PaletteColor> kTable
        = { { 0, 0, 0 }, { 255, 255, 255 }, { 0x12, 0x34, 0x56 }, { 0xfe, 0x80, 0x01 } };

    std::vector<ConversionCase> ConversionCases()
    {
        // 3 x 2 pictures: odd widths exercise the row padding of every depth.
        const std::vector<std::uint32_t> xrgb
            = { 0x000000, 0xffffff, 0x123456, 0xfe8001, 0x050403, 0x7f7f7f };
        // Rounding to 5 bits loses detail, so conversions from 16 bits are compared with `spread`
        // and not with `xrgb`. For example, 0x050403 packs to 0x0400, red 1 with green and blue 0,
        // and spreads back to 0x080000.
        std::vector<std::uint32_t> x555, spread;
        for (std::uint32_t p : xrgb) {
            x555.push_back(To555(p));
            spread.push_back(Rgb555ToXrgb(To555(p)));
        }
        // Uses all four entries of kTable, and the values are small enough to serve both the 4-bit
        // and the 8-bit source.
        const std::vector<std::uint32_t> indices = { 0, 1, 2, 3, 2, 1 };
        const std::vector<std::uint32_t> bits = { 0, 1, 1, 0, 1, 0 };
        std::vector<std::uint32_t> indexed, indexed555, bitsRgb;
        for (std::uint32_t i : indices) {
            const PaletteColor c = kTable[i];
            indexed.push_back((c.red << 16) | (c.green << 8) | c.blue);
            indexed555.push_back(To555(indexed.back()));
        }
        for (std::uint32_t i : bits)
            bitsRgb.push_back(i ? 0xffffff : 0);

        // Indexed sources expect the colours looked up in kTable, never the indices themselves.
        // The cases with equal depths expect the stored values unchanged.
        return {
            { "32 to 16 rounds each channel", 32, xrgb, 16, x555 },
            { "32 to 24", 32, xrgb, 24, xrgb },
            { "32 to 32 copies", 32, xrgb, 32, xrgb },
            { "24 to 16", 24, xrgb, 16, x555 },
            { "24 to 32", 24, xrgb, 32, xrgb },
            { "24 to 24 copies", 24, xrgb, 24, xrgb },
            { "16 to 24 spreads 5 bits over 8", 16, x555, 24, spread },
            { "16 to 32", 16, x555, 32, spread },
            { "16 to 16 copies", 16, x555, 16, x555 },
            { "8 to 24 through the colour table", 8, indices, 24, indexed },
            { "8 to 16", 8, indices, 16, indexed555 },
            { "8 to 32", 8, indices, 32, indexed },
            { "4 to 24", 4, indices, 24, indexed },
            { "4 to 16", 4, indices, 16, indexed555 },
            { "1 to 24", 1, bits, 24, bitsRgb },
            { "1 to 32", 1, bits, 32, bitsRgb },
        };
    }

    TEST(ConvertDirect, ConvertsEveryDepthToEveryDirectLayout)
    {
        for (const ConversionCase& c : ConversionCases()) {
            SCOPED_TRACE(c.name);
            MemoryBlock source = MakeBlock(
                3, 2, c.sourceBits, c.source, c.sourceBits <= 8 ? kTable : std::vector<PaletteColor> {});
            const auto before = BytesOf(source);
            MemoryBlock target = CDibImage::ConvertDirect(source, c.targetBits);
            ASSERT_TRUE(target);
            const auto rows = DibRows(3, 2, c.targetBits, c.target);
            const auto bytes = BytesOf(target);
            // Fatal on purpose: the slice taken below would run past the end of a block that is
            // too short.
            ASSERT_GE(bytes.size(), 40 + rows.size());
            // In a BITMAPINFOHEADER the bit count starts at byte 14 and the image size at byte 20,
            // both stored low byte first.
            EXPECT_EQ(bytes[14], c.targetBits);
            EXPECT_EQ(Le32(bytes, 20), rows.size()) << "biSizeImage";
            EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 40, bytes.begin() + 40 + rows.size()), rows);
            EXPECT_EQ(BytesOf(source), before) << "the source stays as it was";
            // The conversion has to release its locks on both blocks before it returns.
            EXPECT_FALSE(source.IsLocked());
            EXPECT_FALSE(target.IsLocked());
        }
    }

    TEST(ConvertDirect, AllRoadsBetweenTheDirectLayoutsAgreeOnWideRows)
    {
        // 1031 pixels: several groups of four, a remainder, and more than one
        // chunk of the row loops' buffers.
        const std::int32_t width = 1031, height = 3;
        std::vector<std::uint32_t> xrgb(static_cast<std::size_t>(width) * height);
        std::uint32_t seed = 12345;
        for (std::uint32_t& p : xrgb) {
            // A simple generator that relies on unsigned wrap-around, so the picture is the same
            // on each run.
            seed = seed * 1664525 + 1013904223;
            // The shift leaves 24 bits and a zero top byte. That is needed below, where a trip
            // through 24 bits, which cannot carry that byte, must equal the 32-bit original.
            p = seed >> 8;
        }
        MemoryBlock from32 = MakeBlock(width, height, 32, xrgb);
        MemoryBlock from24 = CDibImage::ConvertDirect(from32, 24);
        MemoryBlock from16 = CDibImage::ConvertDirect(from32, 16);
        ASSERT_TRUE(from24 && from16);
        // Takes the header together with exactly the rows it announces, so bytes a block may hold
        // beyond them do not enter the comparison.
        const auto pixels = [&](const MemoryBlock& block) {
            return BytesOf(block, 40 + BitmapInfoHeader::Load(BytesOf(block, 40).data()).biSizeImage);
        };
        // 1031 pixels × 3 = 3093 bytes, padded to 3096 a row, so 9288 bytes of rows for the three
        // lines.
        EXPECT_EQ(pixels(from24),
            BytesOf(MakeBlock(width, height, 24, xrgb), 40 + ((width * 3 + 3) / 4 * 4) * height));
        EXPECT_EQ(pixels(CDibImage::ConvertDirect(from24, 32)), pixels(from32));
        EXPECT_EQ(pixels(CDibImage::ConvertDirect(from24, 16)), pixels(from16));
        // Going from 16 to 24 bits directly and by way of 32 must agree to the byte, so both roads
        // have to spread 5 bits to 8 in the same way.
        EXPECT_EQ(pixels(CDibImage::ConvertDirect(from16, 24)),
            pixels(CDibImage::ConvertDirect(CDibImage::ConvertDirect(from16, 32), 24)));
    }

    TEST(ConvertDirect, OnePixelPictureMakesA44ByteBlockAt16And24Bits)
    {
        MemoryBlock source = MakeBlock(1, 1, 32, { 0x808080 });
        // One pixel takes 2 or 3 bytes, and both are padded to a 4-byte row: 40 + 4 = 44.
        for (std::uint16_t bits : { 16, 24 }) {
            MemoryBlock target = CDibImage::ConvertDirect(source, bits);
            ASSERT_TRUE(target);
            BitmapInfoHeader header;
            ASSERT_TRUE(CDibImage::ReadHeader(target, header));
            EXPECT_EQ(40 + header.biSizeImage, 44u) << bits;
        }
    }

    TEST(ConvertDirect, OnlyDirectTargetsOf16To32BitsAreMade)
    {
        MemoryBlock source = MakeBlock(2, 2, 32, { 1, 2, 3, 4 });
        // Depths of 1, 4 and 8 are valid in a DIB but need a colour table, so they are refused
        // here along with the odd values.
        for (std::uint16_t bits : { 0, 1, 4, 8, 9, 15, 17, 23, 25, 31, 33, 48 })
            EXPECT_FALSE(CDibImage::ConvertDirect(source, bits)) << bits;
        EXPECT_TRUE(CDibImage::ConvertDirect(source, 32));
    }

    TEST(ConvertDirect, ABlockThatDoesNotHoldWhatItsHeaderAnnouncesIsNotRead)
    {
        MemoryBlock source = MakeBlock(2, 2, 32, { 1, 2, 3, 4 });
        {
            BlockLock lock(source);
            // Replaces the header with one for 200 rows, 2 × 4 × 200 = 1600 bytes, over a block
            // made for 16 bytes of rows. The size field is 0, so the mismatch can be found only
            // from width, height and depth. The inner scope gives the lock back before the
            // conversion.
            BitmapInfoHeader::ForPicture(2, 200, 32, 0).Store(lock.bytes());
        }
        EXPECT_FALSE(CDibImage::ConvertDirect(source, 24));
        EXPECT_FALSE(CDibImage::ConvertDirect(MemoryBlock {}, 24));
    }

    TEST(ConvertDirect, WithoutMemoryGivesNoneAndLeavesNothingBehind)
    {
        // Set up before the source block, so that the source is counted in live() below.
        TestBlockAllocator heap;
        MemoryBlock source = MakeBlock(3, 2, 24, { 1, 2, 3, 4, 5, 6 });
        // Armed only after the source exists, so the allocation that fails is one made by the
        // conversion.
        heap.FailAllocation(1);
        EXPECT_FALSE(CDibImage::ConvertDirect(source, 16));
        // The one live block is the source; the failed conversion kept nothing.
        EXPECT_EQ(heap.live(), 1);
        EXPECT_FALSE(source.IsLocked());
    }

    TEST(AllocDirect, MakesAZeroedBlockWithItsHeaderSet)
    {
        struct Case {
            std::int32_t width;
            std::int32_t height;
            std::uint16_t bits;
            std::uint32_t size;
        };
        // The sizes include row padding: 3 pixels at 16 bits are 6 bytes, padded to 8, times 2
        // rows = 16. For 641 pixels, 1282 bytes become 1284.
        for (const Case& c : { Case { 3, 2, 16, 16 }, Case { 3, 2, 24, 24 }, Case { 3, 2, 32, 24 },
                 Case { 641, 1, 16, 1284 } }) {
            MemoryBlock block = CDibImage::AllocDirect(c.width, c.height, c.bits);
            ASSERT_TRUE(block);
            const auto bytes = BytesOf(block);
            BitmapInfoHeader header = BitmapInfoHeader::Load(bytes.data());
            EXPECT_EQ(header, BitmapInfoHeader::ForPicture(c.width, c.height, c.bits, c.size));
            for (std::size_t i = 40; i < bytes.size(); ++i)
                ASSERT_EQ(bytes[i], 0);
        }
    }

    TEST(AllocDirect, GivesNoneForOtherDepthsHugeSizesAndNoMemory)
    {
        EXPECT_FALSE(CDibImage::AllocDirect(2, 2, 8));
        EXPECT_FALSE(CDibImage::AllocDirect(2, 2, 15));
        // A row is 65536 × 4 = 2^18 bytes, and 2^14 rows make 2^32, which is exactly 0 in 32-bit
        // arithmetic.
        EXPECT_FALSE(CDibImage::AllocDirect(65536, 16384, 32))
            << "4 GiB of rows must not wrap to an empty block";
        EXPECT_FALSE(CDibImage::AllocDirect(-2, 2, 32));
        TestBlockAllocator heap;
        heap.FailAllocation(1);
        EXPECT_FALSE(CDibImage::AllocDirect(2, 2, 32));
    }

    TEST(ConvertDepth, TakesOverTheBlockOnEveryRoad)
    {
        TestBlockAllocator heap;
        const DeviceBitmap bitmap = XrgbBitmap(2, 1, { 0x000000, 0xffffff });
        const ScreenPalette palette;
        struct Case {
            std::uint16_t depth;
            bool made;
        };
        // Depths 1 and 0 succeed although ConvertDirect refuses them, so they take the other road,
        // which is handed the bitmap and the palette. Depths 12 and 20 are made by neither.
        for (const Case& c : { Case { 16, true }, Case { 24, true }, Case { 32, true }, Case { 12, false },
                 Case { 1, true }, Case { 0, true }, Case { 20, false } }) {
            MemoryBlock source = MakeBlock(2, 1, 32, { 0x000000, 0xffffff });
            ASSERT_EQ(heap.live(), 1);
            // The block is moved in, so the callee owns it whether or not it succeeds. Afterwards
            // the heap holds the result alone, or nothing.
            MemoryBlock result = CDibImage::ConvertDepth(std::move(source), c.depth, bitmap, palette);
            EXPECT_EQ(static_cast<bool>(result), c.made) << c.depth;
            EXPECT_EQ(heap.live(), c.made ? 1 : 0) << "the block passed in is freed, depth " << c.depth;
        }
        EXPECT_FALSE(CDibImage::ConvertDepth(MemoryBlock {}, 1, bitmap, palette)) << "no block";
    }

    TEST(ConvertDepth, PictureFromAPaletteScreenSavedAt24BitsUsesItsOwnColourTable)
    {
        const std::vector<PaletteColor> colormap = { { 1, 2, 3 }, { 250, 128, 7 } };
        const DeviceBitmap bitmap = IndexedBitmap(2, 1, 8, 8, ByteOrder::LsbFirst, { 1, 0 }, colormap);
        CDibImage image;
        ScreenPalette palette;
        ASSERT_TRUE(image.LoadFromBitmap(bitmap, palette));
        // ConvertDepth takes over the block it is given, so it gets a clone and the image keeps
        // its own.
        MemoryBlock converted
            = CDibImage::ConvertDepth(CDibImage::CloneBlock(image.m_hBlock), 24, bitmap, palette);
        ASSERT_TRUE(converted);
        const auto bytes = BytesOf(converted);
        // Pixel index 1 is the colour (250, 128, 7), stored blue first as 7, 128, 250, followed by
        // index 0 as 3, 2, 1. Two zero bytes pad the 6 bytes to a row of 8.
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 40, bytes.begin() + 48),
            (std::vector<std::uint8_t> { 7, 128, 250, 3, 2, 1, 0, 0 }));
    }

} // namespace
} // namespace zentak::image
