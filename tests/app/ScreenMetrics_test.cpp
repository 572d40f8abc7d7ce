#include "app/ScreenMetrics.h"

#include <gtest/gtest.h>

namespace zentak::app {
namespace {

    using platform::DesktopGeometry;
    using platform::FrameExtents;

    TEST(ScreenMetricsTest, FrameExtentsGiveBorderAndCaptionThatAddUpToTheFrame)
    {
        struct Case {
            FrameExtents frame;
            std::uint16_t d, caption;
        };
        // openbox: a fixed-size window (no resize handle), a sizable one; a
        // frame with borders of 4 and a title bar of 24.
        for (const Case& c : { Case { { 1, 1, 20, 1 }, 1, 19 }, Case { { 1, 1, 20, 5 }, 1, 23 },
                 Case { { 4, 4, 28, 4 }, 4, 24 } }) {
            const ScreenMetrics metrics = MakeScreenMetrics(DesktopGeometry { 1280, 1024, c.frame });
            EXPECT_EQ(metrics, (ScreenMetrics { 1280, 1024, c.d, c.caption }));
            // The window's width tw + 2d and height caption + 2d + th then add
            // exactly the frame to the toolbar's tw x th.
            EXPECT_EQ(2 * metrics.cxDlgFrame, c.frame.left + c.frame.right);
            EXPECT_EQ(metrics.cyCaption + 2 * metrics.cxDlgFrame, c.frame.top + c.frame.bottom);
        }
    }

    TEST(ScreenMetricsTest, NoWindowManagerMeansNoFrame)
    {
        EXPECT_EQ(MakeScreenMetrics(DesktopGeometry { 800, 600, std::nullopt }),
            (ScreenMetrics { 800, 600, 0, 0 }));
    }

    TEST(ScreenMetricsTest, ValuesAreHeldAsUnsigned16Bits)
    {
        const ScreenMetrics metrics
            = MakeScreenMetrics(DesktopGeometry { 70000, -5, FrameExtents { 4, 4, 1, 1 } });
        EXPECT_EQ(metrics.cxScreen, 65535);
        EXPECT_EQ(metrics.cyScreen, 0);
        EXPECT_EQ(metrics.cxDlgFrame, 4);
        EXPECT_EQ(metrics.cyCaption, 0); // a frame thinner than 2d cannot give a negative caption
    }

} // namespace
} // namespace zentak::app
