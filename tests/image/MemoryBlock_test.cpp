/*
 * Checks the life of a memory block from allocation through locking, resizing and moving to its
 * release. The bytes are reached through a lock, and a block refuses to be resized while locked,
 * so the tests close each lock's scope before they resize. Tests that need a failing allocation, a
 * count of live blocks or storage with known old contents declare a TestBlockAllocator first; the
 * others run on the ordinary allocator. A recurring rule is that the bytes between the size asked
 * for and the size reported are zero, whatever fill was requested.
 */
#include "image/MemoryBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "image/BlockLock.h"
#include "image/TestBlockAllocator.h"

namespace zentak::image {
namespace {

    using testing::TestBlockAllocator;

    TEST(MemoryBlock, ReportsAtLeastTheSizeAskedForAndZeroFillsOnRequest)
    {
        TestBlockAllocator heap;
        // A request for 0 bytes must still give a real block, which is different from none.
        for (std::size_t asked :
            { std::size_t { 0 }, std::size_t { 1 }, std::size_t { 44 }, std::size_t { 4097 } }) {
            MemoryBlock block = MemoryBlock::Allocate(asked, BlockFill::Zeroed);
            ASSERT_TRUE(block);
            EXPECT_GE(block.Size(), asked);
            BlockLock lock(block);
            // Runs to the reported size, not the size asked for, so the extra bytes are checked as
            // well.
            for (std::size_t i = 0; i < block.Size(); ++i)
                ASSERT_EQ(lock.bytes()[i], 0) << "byte " << i << " of a block of " << asked;
        }
    }

    TEST(MemoryBlock, KeepsTheSlackPastTheRequestZeroEvenWithoutZeroFill)
    {
        TestBlockAllocator heap; // fills fresh storage with 0xCD
        MemoryBlock block = MemoryBlock::Allocate(5, BlockFill::Uninitialised);
        // The check is strict because the test needs at least one extra byte to look at.
        ASSERT_GT(block.Size(), 5u);
        BlockLock lock(block);
        // The last byte asked for still holds the allocator's pattern, so only the extra bytes
        // were cleared.
        EXPECT_EQ(lock.bytes()[4], 0xcd);
        for (std::size_t i = 5; i < block.Size(); ++i)
            EXPECT_EQ(lock.bytes()[i], 0);
    }

    TEST(MemoryBlock, FailedAllocationGivesNone)
    {
        TestBlockAllocator heap;
        heap.FailAllocation(1);
        MemoryBlock block = MemoryBlock::Allocate(100, BlockFill::Zeroed);
        EXPECT_FALSE(block);
        EXPECT_EQ(block.Lock(), nullptr);
        EXPECT_EQ(heap.live(), 0);
    }

    TEST(MemoryBlock, ImpossibleSizesGiveNone)
    {
        // Rounding up a size close to the maximum would wrap around to a small number and give a
        // block far too short. The last size does not wrap but is more than any system can supply.
        for (std::size_t bytes : { std::numeric_limits<std::size_t>::max(),
                 std::numeric_limits<std::size_t>::max() - 20, std::size_t { 1 } << 62 })
            EXPECT_FALSE(MemoryBlock::Allocate(bytes, BlockFill::Uninitialised)) << bytes;
    }

    TEST(MemoryBlock, LocksNestAndEveryLockNeedsItsUnlock)
    {
        MemoryBlock block = MemoryBlock::Allocate(16, BlockFill::Zeroed);
        std::uint8_t* first = block.Lock();
        std::uint8_t* second = block.Lock();
        EXPECT_EQ(first, second);
        block.Unlock();
        // After two locks, one unlock must leave the block locked, or the outer user would lose
        // its hold on the bytes.
        EXPECT_TRUE(block.IsLocked());
        block.Unlock();
        EXPECT_FALSE(block.IsLocked());
    }

    TEST(MemoryBlock, ResizeKeepsTheBytesAndZeroFillsTheNewOnes)
    {
        MemoryBlock block = MemoryBlock::Allocate(40, BlockFill::Uninitialised);
        {
            BlockLock lock(block);
            // Writes 1 to 40 and never 0, so a kept byte cannot be mistaken for a zero-filled one.
            for (int i = 0; i < 40; ++i)
                lock.bytes()[i] = static_cast<std::uint8_t>(i + 1);
        }
        ASSERT_TRUE(block.Resize(5000, BlockFill::Zeroed));
        EXPECT_GE(block.Size(), 5000u);
        BlockLock lock(block);
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(lock.bytes()[i], i + 1);
        // Starts right after the 40 bytes first asked for, so it covers both the old block's extra
        // bytes and the newly added ones.
        for (std::size_t i = 40; i < block.Size(); ++i)
            ASSERT_EQ(lock.bytes()[i], 0) << i;
    }

    TEST(MemoryBlock, LargeBlocksBehaveLikeSmallOnesAcrossResizes)
    {
        // Blocks of several megabytes take another road to the system's memory.
        const std::size_t large = std::size_t { 5 } << 20;
        MemoryBlock block = MemoryBlock::Allocate(large, BlockFill::Zeroed);
        ASSERT_TRUE(block);
        {
            BlockLock lock(block);
            for (std::size_t i = 0; i < block.Size(); ++i)
                ASSERT_EQ(lock.bytes()[i], 0) << i;
            // Marks the first and last byte, so a resize that copies too little is noticed at the
            // far end.
            lock.bytes()[0] = 1;
            lock.bytes()[large - 1] = 2;
        }
        ASSERT_TRUE(block.Resize(large * 2, BlockFill::Zeroed));
        {
            BlockLock lock(block);
            EXPECT_EQ(lock.bytes()[0], 1);
            EXPECT_EQ(lock.bytes()[large - 1], 2);
            EXPECT_EQ(lock.bytes()[large], 0);
            EXPECT_EQ(lock.bytes()[large * 2 - 1], 0);
        }
        ASSERT_TRUE(block.Resize(100, BlockFill::Zeroed));
        // The temporary lock ends with this statement, so the block is unlocked again for the next
        // resize.
        EXPECT_EQ(BlockLock(block).bytes()[0], 1);
        // Grown without zero fill, the new bytes have no promised value; only the first byte, kept
        // through the shrinking, is checked.
        ASSERT_TRUE(block.Resize(large, BlockFill::Uninitialised));
        EXPECT_EQ(BlockLock(block).bytes()[0], 1);
    }

    TEST(MemoryBlock, ALargeBlockMadeAfterAnotherWasFreedStartsZeroWhenAskedTo)
    {
        // The storage of a freed large block may serve the next one of its
        // size: what the old block held must not show through.
        const std::size_t large = (std::size_t { 5 } << 20) + 3;
        for (int round = 0; round < 3; ++round) {
            MemoryBlock dirty = MemoryBlock::Allocate(large, BlockFill::Uninitialised);
            ASSERT_TRUE(dirty);
            {
                BlockLock lock(dirty);
                // Fills the storage with a value that cannot pass for zero before it is given
                // back.
                std::memset(lock.bytes(), 0xab, large);
            }
            dirty.Free();
            MemoryBlock block = MemoryBlock::Allocate(large, BlockFill::Zeroed);
            ASSERT_TRUE(block);
            BlockLock lock(block);
            for (std::size_t i = 0; i < block.Size(); ++i)
                ASSERT_EQ(lock.bytes()[i], 0) << "byte " << i << " in round " << round;
        }
        // Uninitialised, the bytes past the request are still zero.
        MemoryBlock dirty = MemoryBlock::Allocate(large + 1, BlockFill::Uninitialised);
        {
            BlockLock lock(dirty);
            // Fills up to the reported size, so the extra bytes are dirty too and would show in
            // the next block's tail if they were not cleared.
            std::memset(lock.bytes(), 0xab, dirty.Size());
        }
        dirty.Free();
        MemoryBlock block = MemoryBlock::Allocate(large, BlockFill::Uninitialised);
        ASSERT_TRUE(block);
        BlockLock lock(block);
        for (std::size_t i = large; i < block.Size(); ++i)
            ASSERT_EQ(lock.bytes()[i], 0) << i;
    }

    TEST(MemoryBlock, ResizeFailsAndKeepsTheBlockWhenLockedOrOutOfMemory)
    {
        TestBlockAllocator heap;
        MemoryBlock block = MemoryBlock::Allocate(16, BlockFill::Zeroed);
        {
            BlockLock lock(block);
            lock.bytes()[0] = 7;
            EXPECT_FALSE(block.Resize(64, BlockFill::Zeroed)) << "the bytes must not move under a lock";
        }
        // Armed only after the lock is gone, so the two reasons for a refused resize are tested
        // apart.
        heap.FailAllocation(1);
        EXPECT_FALSE(block.Resize(64, BlockFill::Zeroed));
        ASSERT_TRUE(block);
        // The failed resize leaves the size, the contents and the single live block as they were.
        EXPECT_EQ(block.Size(), 16u);
        EXPECT_EQ(BlockLock(block).bytes()[0], 7);
        EXPECT_EQ(heap.live(), 1);
    }

    TEST(MemoryBlock, MovingHandsTheBytesOverAndFreeingReleasesThem)
    {
        TestBlockAllocator heap;
        MemoryBlock first = MemoryBlock::Allocate(32, BlockFill::Zeroed);
        MemoryBlock second = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_TRUE(second);
        // Still one live block: moving passes on the same storage and makes no copy.
        EXPECT_EQ(heap.live(), 1);
        second.Free();
        EXPECT_FALSE(second);
        EXPECT_EQ(heap.live(), 0);
        second.Free(); // freeing none does nothing
    }

} // namespace
} // namespace zentak::image
