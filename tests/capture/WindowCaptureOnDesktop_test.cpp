// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "capture/CaptureTracker.h"
#include "capture/DesktopEventLoop.h"
#include "capture/FrameWithFakes.h"
#include "capture/RecordingGrabTarget.h"
#include "fakes/FakeWaitCursor.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11DesktopWindows.h"
#include "platform/x11/X11PointerTracker.h"
#include "platform/x11/X11ScreenGrabber.h"
#include "platform/x11/X11ScreenInverter.h"
#include "platform/x11/X11TestSupport.h"
#include "support/VirtualDisplay.h"

// Window capture on a real desktop with other programs' windows: the real
// window lookup, raising, pointer grab, inverted frame and screen grab, the
// user's hand played by xdotool.
namespace zentak::capture {
namespace {

    using platform::DesktopWindow;
    using platform::Point;
    using platform::Rect;
    using Grab = RecordingGrabTarget::Grab;

    class WindowCaptureOnDesktopTest : public ::testing::Test, protected FrameWithFakes {
    protected:
        WindowCaptureOnDesktopTest()
            : FrameWithFakes({ 640, 480, 1, 23 })
        {
            grabTarget.atGrab = [this] {
                const Grab& grab = grabTarget.grabs.back();
                grabber.grab(Rect::fromCorners(grab.first, grab.second), picture);
            };
        }

        // The screen's pixels of `area` once the programs have finished
        // painting it: two reads a moment apart agree.
        image::DeviceBitmap settledScreen(const Rect& area)
        {
            image::DeviceBitmap previous, current;
            grabber.grab(area, previous);
            for (int attempt = 0; attempt < 40; ++attempt) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                grabber.grab(area, current);
                if (current.pixels == previous.pixels)
                    break;
                std::swap(previous, current);
            }
            return current;
        }

        testing::VirtualDisplay display { [] {
            testing::VirtualDisplay::Options options;
            options.width = 640;
            options.height = 480;
            return options;
        }() };
        platform::x11::X11Connection connection { display.name() };
        platform::x11::X11PointerTracker pointer { connection };
        platform::x11::X11ScreenInverter inverter { connection };
        platform::x11::X11ScreenGrabber grabber { connection };
        platform::x11::X11DesktopWindows windows { connection };

        fakes::FakeWaitCursor waitCursor;
        RecordingGrabTarget grabTarget;
        CaptureTracker tracker { frame, { pointer, inverter, windows, waitCursor }, settings, grabTarget };
        image::DeviceBitmap picture;
    };

    // Two overlapping programs, the second above and active; the pointer
    // goes over the first, which comes to the front framed, and a click
    // takes it whole or its client area alone.
    TEST_F(WindowCaptureOnDesktopTest, PointerRaisesAndFramesTheWindowAndAClickTakesIt)
    {
        testing::ClientProgram below(
            connection.display(), "xlogo -name below -geometry 200x150+100+100", "below");
        testing::ClientProgram above(
            connection.display(), "xlogo -name above -geometry 200x150+180+160", "above");
        ASSERT_TRUE(below.window() && above.window());
        const Point overlap { 250, 230 };
        const Point overBelowOnly { 130, 150 };
        ASSERT_TRUE(testing::waitForWindowManager([&] {
            const auto at = windows.windowAt(overlap);
            const auto active = windows.foregroundWindow();
            return at && at->id == above.window() && active && active->id == above.window();
        }));
        const std::optional<DesktopWindow> target = windows.windowAt(overBelowOnly);
        ASSERT_TRUE(target && target->id == below.window());

        for (const std::int32_t windowSetting : { 0, 1 }) {
            SCOPED_TRACE(windowSetting ? "whole window" : "client area");
            settings.window = windowSetting;
            const Rect area = windowSetting ? target->outer : target->client;
            grabTarget.grabs.clear();

            tracker.OnCaptureWindow();
            ASSERT_TRUE(pointer.isTracking());
            // Two moves, so that the pointer lands on the window whatever
            // position the previous round left it at.
            ASSERT_TRUE(Xdotool(display,
                "mousemove 20 20 mousemove " + std::to_string(overBelowOnly.x) + " "
                    + std::to_string(overBelowOnly.y)));
            ASSERT_TRUE(RunEventsUntil(pointer, [&] { return frame.m_rcLast == area; }));
            ASSERT_TRUE(testing::waitForWindowManager([&] {
                const auto at = windows.windowAt(overlap);
                return at && at->id == below.window();
            })) << "the window under the pointer was not raised";
            const image::DeviceBitmap shown = settledScreen(area);

            ASSERT_TRUE(Xdotool(display, "click 1"));
            ASSERT_TRUE(RunEventsUntil(pointer, [&] { return !grabTarget.grabs.empty(); }));
            EXPECT_EQ(grabTarget.grabs,
                (std::vector<Grab> { { { area.left, area.top }, { area.right, area.bottom } } }));
            EXPECT_FALSE(pointer.isTracking());
            // The raised window, whole, as the screen shows it.
            ASSERT_EQ(picture.width, area.width());
            ASSERT_EQ(picture.height, area.height());
            EXPECT_TRUE(picture.pixels == shown.pixels)
                << "the picture differs from the window on the screen";

            // Back to the start: the other program in front again.
            windows.bringToTop(above.window());
            ASSERT_TRUE(testing::waitForWindowManager([&] {
                const auto active = windows.foregroundWindow();
                return active && active->id == above.window();
            }));
        }
    }

} // namespace
} // namespace zentak::capture
