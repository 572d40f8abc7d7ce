/*
 * Checks the desktop geometry that X11DesktopMetrics reads from an X server: the screen size and,
 * if there is one, the extents of a window frame. Each test starts its own VirtualDisplay,
 * connects to it by name and compares one reading, first with a window manager and then without.
 */
#include <gtest/gtest.h>

#include "platform/x11/X11DesktopMetrics.h"
#include "support/VirtualDisplay.h"

namespace zentak::platform::x11 {
namespace {

    using zentak::testing::VirtualDisplay;

    TEST(X11DesktopMetricsTest, OpenboxFramesAFixedSizeWindowWithoutAHandle)
    {
        VirtualDisplay::Options options;
        options.width = 1024;
        options.height = 768;
        VirtualDisplay desktop(options);
        ASSERT_TRUE(desktop.running());
        X11Connection connection(desktop.name());
        ASSERT_TRUE(connection.isOpen());

        const DesktopGeometry geometry = X11DesktopMetrics(connection).read();
        EXPECT_EQ(geometry.screenWidth, 1024);
        EXPECT_EQ(geometry.screenHeight, 768);
        // Ends the test if there is no frame, since the next line dereferences it.
        ASSERT_TRUE(geometry.frame.has_value());
        EXPECT_EQ(*geometry.frame, (FrameExtents { 1, 1, 20, 1 }));
    }

    TEST(X11DesktopMetricsTest, NoWindowManagerMeansNoFrame)
    {
        // The size is left unset, so the 1280 x 1024 expected below is the default of the options.
        VirtualDisplay::Options options;
        options.windowManager = false;
        VirtualDisplay desktop(options);
        ASSERT_TRUE(desktop.running());
        X11Connection connection(desktop.name());
        ASSERT_TRUE(connection.isOpen());

        const DesktopGeometry geometry = X11DesktopMetrics(connection).read();
        EXPECT_EQ(geometry.screenWidth, 1280);
        EXPECT_EQ(geometry.screenHeight, 1024);
        EXPECT_FALSE(geometry.frame.has_value());
    }

} // namespace
} // namespace zentak::platform::x11
