/*
 * Checks the fake's record of inverted pixels: drawing a shape once shows it, and drawing it again
 * removes it, whatever was drawn in between.
 */
#include "fakes/FakeScreenInverter.h"

#include <gtest/gtest.h>

namespace zentak::fakes {
namespace {

    TEST(FakeScreenInverter, ShowsWhatIsOnTheScreenUntilTheSecondDrawingErasesIt)
    {
        FakeScreenInverter inverter;
        inverter.invertRectangleOutline({ 10, 20, 13, 24 });
        // The right and bottom edges are exclusive: 12 pixels less the 2 inside leave 10.
        EXPECT_EQ(inverter.inverted.size(), 10u); // 3 x 4 outline
        EXPECT_TRUE(inverter.isInverted(10, 20));
        EXPECT_FALSE(inverter.isInverted(11, 21));
        EXPECT_FALSE(inverter.isInverted(13, 24));

        inverter.invertPolyline({ { 9, 19 }, { 13, 19 }, { 13, 24 }, { 9, 24 }, { 9, 19 } });
        EXPECT_TRUE(inverter.isInverted(9, 19));
        // Swapped corners must cover the same pixels, or the first outline would not be erased.
        // The drawing is still recorded as given.
        inverter.invertRectangleOutline({ 13, 24, 10, 20 });
        inverter.invertPolyline({ { 9, 19 }, { 13, 19 }, { 13, 24 }, { 9, 24 }, { 9, 19 } });
        EXPECT_TRUE(inverter.screenIsClean());
        ASSERT_EQ(inverter.drawings.size(), 4u);
        EXPECT_EQ(std::get<platform::Rect>(inverter.drawings[2]), (platform::Rect { 13, 24, 10, 20 }));
    }

} // namespace
} // namespace zentak::fakes
