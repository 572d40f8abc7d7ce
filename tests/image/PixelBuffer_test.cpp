/*
 * Checks a byte buffer that either owns its bytes or shows memory lent by someone else. The tests
 * lend a shared vector to it and watch two things: whether data() points into that vector, and
 * whether the vector's reference count falls back to one. Clearing, resizing, appending and
 * assigning must let the lender go, a copy must not refer to it at all, and a move must pass the
 * loan on.
 */
#include "image/PixelBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zentak::image {
namespace {

    // Memory lent by someone else, who can tell whether a buffer still shows it.
    struct Lender {
        // The lender's own pointer is one reference and a buffer showing the memory holds another,
        // so a count of 1 means that nobody else uses it.
        std::shared_ptr<std::vector<std::uint8_t>> memory
            = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t> { 1, 2, 3, 4, 5, 6 });
        void lendTo(PixelBuffer& buffer, std::size_t bytes) { buffer.Lend(memory, memory->data(), bytes); }
        bool isFree() const { return memory.use_count() == 1; }
    };

    TEST(PixelBuffer, ShowsLentMemoryInPlaceUntilCleared)
    {
        Lender lender;
        PixelBuffer buffer { 9, 9 };
        lender.lendTo(buffer, 4);
        EXPECT_TRUE(buffer.IsLent());
        EXPECT_EQ(buffer.data(), lender.memory->data());
        EXPECT_EQ(buffer.size(), 4u);
        EXPECT_EQ(buffer, (PixelBuffer { 1, 2, 3, 4 }));
        // Writing through the buffer changes the lender's byte, since nothing was copied.
        buffer[0] = 7;
        EXPECT_EQ((*lender.memory)[0], 7);
        EXPECT_FALSE(lender.isFree());
        buffer.clear();
        EXPECT_TRUE(lender.isFree());
        EXPECT_TRUE(buffer.empty());
    }

    TEST(PixelBuffer, CopiesAndChangesOfSizeGetBytesOfTheirOwn)
    {
        Lender lender;
        PixelBuffer buffer;
        lender.lendTo(buffer, 4);

        PixelBuffer copy = buffer;
        EXPECT_FALSE(copy.IsLent());
        copy[1] = 0;
        EXPECT_EQ((*lender.memory)[1], 2);
        PixelBuffer assigned { 5 };
        assigned = buffer;
        EXPECT_EQ(assigned, (PixelBuffer { 1, 2, 3, 4 }));
        EXPECT_NE(assigned.data(), lender.memory->data());

        // Growing keeps what was shown and lets go of the lender.
        buffer.resize(6);
        EXPECT_TRUE(lender.isFree());
        // The two new bytes are zeros, not the 5 and 6 that follow in the lender's memory.
        EXPECT_EQ(buffer, (PixelBuffer { 1, 2, 3, 4, 0, 0 }));
        lender.lendTo(buffer, 3);
        buffer.push_back(8);
        EXPECT_TRUE(lender.isFree());
        EXPECT_EQ(buffer, (PixelBuffer { 1, 2, 3, 8 }));
        lender.lendTo(buffer, 3);
        buffer.assign(2, 5);
        EXPECT_TRUE(lender.isFree());
        EXPECT_EQ(buffer, (PixelBuffer { 5, 5 }));
    }

    TEST(PixelBuffer, MovingHandsTheLentMemoryOver)
    {
        Lender lender;
        PixelBuffer buffer;
        lender.lendTo(buffer, 6);
        PixelBuffer moved = std::move(buffer);
        EXPECT_TRUE(moved.IsLent());
        EXPECT_EQ(moved.data(), lender.memory->data());
        PixelBuffer target { 1 };
        target = std::move(moved);
        EXPECT_EQ(target.size(), 6u);
        EXPECT_FALSE(lender.isFree());
        // Assigning an empty buffer must end the loan just as clear() does.
        target = PixelBuffer {};
        EXPECT_TRUE(lender.isFree());
    }

} // namespace
} // namespace zentak::image
