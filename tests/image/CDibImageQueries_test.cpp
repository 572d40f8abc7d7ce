// The packed DIB's size rules and the record's queries over a block.
#include <gtest/gtest.h>

#include "image/BlockLock.h"
#include "image/CDibImage.h"
#include "image/DibLayout.h"
#include "image/TestBlockAllocator.h"
#include "image/TestPictures.h"

namespace zentak::image {
namespace {

    using testing::BytesOf;
    using testing::TestBlockAllocator;

    // A block holding just a header with the given fields and room for `extra` bytes after it.
    MemoryBlock HeaderBlock(const BitmapInfoHeader& header, std::size_t extra = 0)
    {
        // The bytes after the header start as zero, so colour table and pixels have known
        // contents.
        MemoryBlock block = MemoryBlock::Allocate(BitmapInfoHeader::kBytes + extra, BlockFill::Zeroed);
        BlockLock lock(block);
        header.Store(lock.bytes());
        return block;
    }

    TEST(DibLayout, StrideFillsRowsOutToWholeWords)
    {
        struct Case {
            std::int32_t width;
            std::uint16_t bits;
            std::uint32_t stride;
        };
        // A row is rounded up to a multiple of 4 bytes. At 1 bit, 641 pixels need 81 bytes and
        // take 84, while 640 pixels need exactly 80 and get no padding.
        const Case cases[] = {
            { 641, 1, 84 },
            { 641, 4, 324 },
            { 641, 8, 644 },
            { 641, 16, 1284 },
            { 641, 24, 1924 },
            { 641, 32, 2564 },
            { 640, 1, 80 },
            { 640, 4, 320 },
            { 640, 8, 640 },
            { 640, 16, 1280 },
            { 640, 24, 1920 },
            { 640, 32, 2560 },
            { 1, 1, 4 },
            { 1, 4, 4 },
            { 1, 8, 4 },
            { 1, 16, 4 },
            { 1, 24, 4 },
            { 1, 32, 4 },
        };
        for (const Case& c : cases)
            EXPECT_EQ(dib_layout::Stride(c.width, c.bits), c.stride)
                << c.width << " pixels at " << c.bits << " bits";
        // 40 bytes of header, 256 * 4 = 1024 of colour table and 640 * 480 = 307200 of pixels make
        // 308264.
        EXPECT_EQ(dib_layout::BlockBytes(640, 480, 8), 308264u);
    }

    TEST(DibLayout, SizesBeyond32BitsAreNoneInsteadOfWrappingRound)
    {
        // 65536 x 16384 at 32 bits is exactly 4 GiB of rows: in 32-bit
        // arithmetic that wraps to 0 and would make a 40-byte block.
        EXPECT_FALSE(dib_layout::ImageBytes(65536, 16384, 32));
        // A row takes 4 bytes, and 4 * 1073741823 is the largest multiple of 4 that 32 bits can
        // hold. The image alone just fits.
        EXPECT_EQ(dib_layout::ImageBytes(1, 1073741823, 32), 4294967292u);
        EXPECT_FALSE(dib_layout::BlockBytes(1, 1073741823, 32)) << "the header pushes it past 4 GiB";
        // Rows of 98304 bytes times 16384 make 1.5 GiB, so a large picture below the limit must
        // still be accepted.
        EXPECT_TRUE(dib_layout::BlockBytes(32768, 16384, 24));
        EXPECT_FALSE(dib_layout::Stride(0x7fffffff, 32)) << "a row of more than 4 GiB";
        // A negative width or height gives no size, rather than a huge unsigned one.
        EXPECT_FALSE(dib_layout::ImageBytes(-1, 10, 24));
        EXPECT_FALSE(dib_layout::ImageBytes(10, -1, 24));
    }

    TEST(CDibImageQueries, ColourTableDependsOnTheBitCountAlone)
    {
        struct Case {
            std::uint16_t bits;
            std::uint32_t clrUsed;
            std::uint16_t colors;
            std::size_t pixelOffset;
        };
        // The second 8-bit case says it uses 16 colours, yet the table still counts 256 entries
        // and the pixels start at 40 + 1024. Bit counts other than 1, 4 and 8 have no table, which
        // includes 2.
        const Case cases[] = {
            { 1, 0, 2, 48 },
            { 4, 0, 16, 104 },
            { 8, 0, 256, 1064 },
            { 8, 16, 256, 1064 },
            { 2, 0, 0, 40 },
            { 16, 0, 0, 40 },
            { 24, 0, 0, 40 },
            { 32, 0, 0, 40 },
        };
        for (const Case& c : cases) {
            BitmapInfoHeader header = BitmapInfoHeader::ForPicture(4, 4, c.bits, 0);
            header.biClrUsed = c.clrUsed;
            std::uint8_t bytes[40];
            header.Store(bytes);
            EXPECT_EQ(CDibImage::ColorCount(bytes), c.colors) << c.bits;
            EXPECT_EQ(CDibImage::ColorTableBytes(bytes), c.colors * 4) << c.bits;
            EXPECT_EQ(CDibImage::PixelData(bytes) - bytes, static_cast<std::ptrdiff_t>(c.pixelOffset))
                << c.bits;
        }
    }

    TEST(CDibImageQueries, PixelDataFollowsTheHeadersOwnSize)
    {
        BitmapInfoHeader header = BitmapInfoHeader::ForPicture(4, 4, 4, 0);
        header.biSize = 124; // a larger header version
        std::uint8_t bytes[124] = {};
        header.Store(bytes);
        // The offset starts from biSize, not from a fixed 40; 16 colours of 4 bytes add 64.
        EXPECT_EQ(CDibImage::PixelData(bytes) - bytes, 124 + 64);
    }

    TEST(CDibImageQueries, LockPartsGivesTheThreePartsAndLeavesTheBlockLocked)
    {
        // Three 8-bit pixels fill a row of 4 bytes, so two rows take 8, after a colour table of
        // 1024.
        MemoryBlock block = HeaderBlock(BitmapInfoHeader::ForPicture(3, 2, 8, 8), 1024 + 8);
        std::uint8_t* header = nullptr;
        std::uint8_t* table = nullptr;
        std::uint8_t* pixels = nullptr;
        ASSERT_TRUE(CDibImage::LockParts(block, header, table, pixels));
        EXPECT_TRUE(block.IsLocked());
        EXPECT_EQ(table - header, 40);
        EXPECT_EQ(pixels - header, 1064);
        // LockParts() leaves the lock to its caller, who has to release it once the pointers are
        // no longer used.
        block.Unlock();
        EXPECT_FALSE(block.IsLocked());

        MemoryBlock none;
        // The pointers are cleared so that the check below can tell that a failed call did not set
        // the header pointer.
        header = table = pixels = nullptr;
        EXPECT_FALSE(CDibImage::LockParts(none, header, table, pixels));
        EXPECT_EQ(header, nullptr);
    }

    TEST(CDibImageQueries, ReadHeaderCompletesTheCopyAndLeavesTheBlockAlone)
    {
        const BitmapInfoHeader stored = BitmapInfoHeader::ForPicture(641, 3, 4, 0);
        // The room after the header is the 16-colour table of 64 bytes and three rows of 324.
        MemoryBlock block = HeaderBlock(stored, 64 + 324 * 3);
        const auto before = BytesOf(block);

        BitmapInfoHeader copy;
        ASSERT_TRUE(CDibImage::ReadHeader(block, copy));
        // The image size and the colour count are worked out for the copy only: 972 bytes and 16
        // colours. The comparison below shows that the block kept its own bytes.
        EXPECT_EQ(copy.biSizeImage, 324u * 3);
        EXPECT_EQ(copy.biClrUsed, 16u);
        EXPECT_EQ(copy.biWidth, 641);
        EXPECT_EQ(BytesOf(block), before);
        EXPECT_FALSE(block.IsLocked());

        MemoryBlock none;
        EXPECT_FALSE(CDibImage::ReadHeader(none, copy));
    }

    TEST(CDibImageQueries, CloneCopiesTheWholeBlockAndOutlivesItsSource)
    {
        TestBlockAllocator heap;
        MemoryBlock source = MemoryBlock::Allocate(1000, BlockFill::Zeroed);
        {
            BlockLock lock(source);
            // Multiplying by 7 runs through all 256 byte values before repeating, so missing or
            // shifted bytes would show in the comparison.
            for (std::size_t i = 0; i < source.Size(); ++i)
                lock.bytes()[i] = static_cast<std::uint8_t>(i * 7);
        }
        const auto bytes = BytesOf(source);
        MemoryBlock clone = CDibImage::CloneBlock(source);
        ASSERT_TRUE(clone);
        EXPECT_EQ(clone.Size(), source.Size());
        // The source is freed before the comparison, so the clone must own its memory. The
        // expected bytes were copied out earlier for the same reason.
        source.Free();
        EXPECT_EQ(BytesOf(clone), bytes);

        EXPECT_FALSE(CDibImage::CloneBlock(MemoryBlock {}));
        // The next allocation is made to fail. The clone attempt must then return an empty block
        // and leave its source unlocked.
        heap.FailAllocation(1);
        EXPECT_FALSE(CDibImage::CloneBlock(clone));
        EXPECT_FALSE(clone.IsLocked());
        // The source is freed and the failed attempts left nothing behind, so the one good clone
        // is the only live block.
        EXPECT_EQ(heap.live(), 1);
    }

    TEST(CDibImageQueries, FreeDibOnAnEmptyRecordDoesNothing)
    {
        CDibImage image;
        // A record that never received a picture can be freed, and its handle stays empty.
        image.FreeDib();
        EXPECT_FALSE(image.m_hBlock);
    }

} // namespace
} // namespace zentak::image
