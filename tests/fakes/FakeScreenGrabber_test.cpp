/*
 * Checks that the fake grabber swaps, clips and refuses areas as its users rely on, and that it
 * records refused requests too.
 */
#include "fakes/FakeScreenGrabber.h"

#include <gtest/gtest.h>

namespace zentak::fakes {
namespace {

    TEST(FakeScreenGrabber, GrabsLikeTheRealOneAndRemembersTheRequests)
    {
        FakeScreenGrabber grabber({ 0, 0, 100, 80 });
        image::DeviceBitmap bitmap;
        // The corners are reversed: the area becomes 90..120 by 70..90, and the 100 x 80 screen
        // cuts it to 10 x 10.
        ASSERT_TRUE(grabber.grab({ 120, 90, 90, 70 }, bitmap));
        EXPECT_EQ(bitmap.width, 10);
        EXPECT_EQ(bitmap.height, 10);
        EXPECT_EQ(bitmap.pixels.size(), 10u * 10u * 4u);
        // The lowest byte of a pixel is stored first.
        const std::uint32_t first = bitmap.pixels[0] | bitmap.pixels[1] << 8 | bitmap.pixels[2] << 16;
        EXPECT_EQ(first, grabber.pixelAt(90, 70));

        EXPECT_FALSE(grabber.grab({ 5, 5, 5, 5 }, bitmap));
        EXPECT_EQ(bitmap.width, 0);
        EXPECT_TRUE(bitmap.pixels.empty());
        EXPECT_EQ(grabber.requests, (std::vector<platform::Rect> { { 120, 90, 90, 70 }, { 5, 5, 5, 5 } }));
    }

} // namespace
} // namespace zentak::fakes
