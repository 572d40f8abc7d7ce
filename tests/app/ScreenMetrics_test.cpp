#include "app/ScreenMetrics.h"

#include <gtest/gtest.h>

namespace zentak::app {
namespace {

    using platform::DesktopGeometry;
    using platform::FrameExtents;

    TEST(ScreenMetricsTest, FrameExtentsGiveBorderAndCaptionThatAddUpToTheFrame)
    {
        // openbox with its default theme.
        const ScreenMetrics metrics
            = MakeScreenMetrics(DesktopGeometry { 1280, 1024, FrameExtents { 1, 1, 20, 5 } });
        EXPECT_EQ(metrics, (ScreenMetrics { 1280, 1024, 1, 23 }));
        // The formulas of the window's size then add exactly the frame.
        EXPECT_EQ(2 * metrics.cxDlgFrame, 1 + 1);
        EXPECT_EQ(metrics.cyCaption + 2 * metrics.cxDlgFrame, 20 + 5);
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
