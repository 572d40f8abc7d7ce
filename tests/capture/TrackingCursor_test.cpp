/*
 * Converts the program's cursor resources to the platform's ARGB cursor images and compares them
 * pixel by pixel with their source, then checks the hot spots by number and the case of no cursor
 * at all.
 */
#include "capture/TrackingCursor.h"

#include <gtest/gtest.h>

namespace zentak::capture {
namespace {

    TEST(TrackingCursor, KeepsSizeHotSpotAndPixelKinds)
    {
        for (const std::uint16_t id : { res::IDC_RECT_CURSOR, res::IDC_WINDOW_CURSOR }) {
            const std::optional<res::CursorImage> source = res::LoadCursorImage(id);
            ASSERT_TRUE(source);
            const platform::CursorImage image = ToTrackingCursor(source);
            ASSERT_FALSE(image.isEmpty());
            EXPECT_EQ(image.width, source->width);
            EXPECT_EQ(image.height, source->height);
            EXPECT_EQ(image.hotSpot, (platform::Point { source->hotX, source->hotY }));
            int opaque = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    const std::uint32_t argb = image.argb[static_cast<std::size_t>(y * image.width + x)];
                    switch (source->pixel(x, y)) {
                    case res::CursorPixel::Transparent:
                        // Only the alpha byte is checked, since colour does not show where nothing
                        // is opaque.
                        EXPECT_EQ(argb >> 24, 0u);
                        break;
                    case res::CursorPixel::White:
                        EXPECT_EQ(argb, 0xffffffffu);
                        break;
                    // Every kind other than transparent and white is expected as opaque black.
                    default:
                        EXPECT_EQ(argb, 0xff000000u);
                        break;
                    }
                    // Adds 1 for a pixel with nonzero alpha; the shift binds before the
                    // comparison, and that before the addition.
                    opaque += argb >> 24 != 0;
                }
            // An entirely transparent image would pass the loop if its source were so too, but
            // would leave the user without a visible cursor.
            EXPECT_GT(opaque, 0) << id;
        }
        EXPECT_EQ(ToTrackingCursor(res::LoadCursorImage(146)).hotSpot, (platform::Point { 10, 10 }));
        EXPECT_EQ(ToTrackingCursor(res::LoadCursorImage(147)).hotSpot, (platform::Point { 15, 15 }));
    }

    TEST(TrackingCursor, NoCursorAsksForTheDesktopsOwn)
    {
        EXPECT_TRUE(ToTrackingCursor(std::nullopt).isEmpty());
    }

} // namespace
} // namespace zentak::capture
