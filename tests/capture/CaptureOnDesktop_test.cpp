// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "capture/CaptureTracker.h"
#include "capture/DesktopEventLoop.h"
#include "capture/FrameWithFakes.h"
#include "capture/RecordingGrabTarget.h"
#include "fakes/FakeDesktopWindows.h"
#include "fakes/FakeWaitCursor.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11PointerTracker.h"
#include "platform/x11/X11ScreenGrabber.h"
#include "platform/x11/X11ScreenInverter.h"
#include "platform/x11/X11TestSupport.h"
#include "support/VirtualDisplay.h"

// The capture logic on a real desktop: the real pointer grab, inverted
// drawing and screen grab under Xvfb and openbox, the user's hand played by
// xdotool. Only the main window (there is none without Qt) and the window
// lookup are stand-ins.
namespace zentak::capture {
namespace {

    using platform::Point;
    using platform::Rect;
    using Grab = RecordingGrabTarget::Grab;

    // The display, the pattern and the masks share this depth. The literal 0xffffff in the tests
    // stands for the same 24 bits, so a new depth would have to change those too.
    constexpr int kDepth = 24;
    // Right and bottom are exclusive: the window covers x 100 to 499 and y 80 to 379. That leaves
    // desktop around it on the 640 by 480 screen for the window frame to be drawn on.
    const Rect kPatternArea { 100, 80, 500, 380 };

    // A pixel's colour follows from its position, so screen and picture can be checked without a
    // stored reference image.
    std::uint32_t Pattern(int x, int y) { return testing::patternPixel(x, y, kDepth); }

    class CaptureOnDesktopTest : public ::testing::Test, protected FrameWithFakes {
    protected:
        CaptureOnDesktopTest()
            : FrameWithFakes({ 640, 480, 1, 23 })
        {
            settings.window = 1;
            // The screen is copied at the moment the tracker hands over the corners, so a band
            // that was not yet erased would show up in the picture.
            grabTarget.atGrab = [this] {
                // What the view's grab would copy at this very moment.
                const Grab& grab = grabTarget.grabs.back();
                // The corners come in the order of the drag, so they have to be put in order
                // first: a drag up and left has its larger corner first.
                grabber.grab(Rect::fromCorners(grab.first, grab.second), picture);
            };
        }

        void SetUp() override
        {
            ASSERT_TRUE(display.running());
            ASSERT_TRUE(connection.isOpen());
            // The pattern window already exists here, so this reference picture includes it. A
            // fatal failure in SetUp keeps the test body from running.
            ASSERT_TRUE(grabber.grab({ 0, 0, 640, 480 }, before));
        }

        // Plays the hand, then runs the program's event loop until `done`.
        void act(const std::string& xdotool, const std::function<bool()>& done)
        {
            // A failed ASSERT leaves only this helper; the calling test goes on with its next
            // step.
            ASSERT_TRUE(Xdotool(display, xdotool)) << xdotool;
            ASSERT_TRUE(RunEventsUntil(pointer, done)) << "after xdotool " << xdotool;
        }

        std::uint32_t screenPixel(int x, int y)
        {
            return testing::screenPixel(connection.display(), x, y) & testing::depthMask(kDepth);
        }

        void expectScreenAsBefore()
        {
            image::DeviceBitmap after;
            ASSERT_TRUE(grabber.grab({ 0, 0, 640, 480 }, after));
            // The whole screen is compared, not just the captured area, because the window frame
            // is drawn one pixel outside it.
            EXPECT_TRUE(after.pixels == before.pixels) << "feedback left on the screen";
        }

        void expectPictureOf(const Rect& area)
        {
            // The sizes must match before the loop, which would otherwise read outside a smaller
            // picture.
            ASSERT_EQ(picture.width, area.width());
            ASSERT_EQ(picture.height, area.height());
            // Differences are counted and reported once; a picture of 400 by 300 could otherwise
            // fail 120000 times.
            int wrong = 0;
            for (int y = 0; y < area.height(); ++y)
                for (int x = 0; x < area.width(); ++x)
                    wrong += (testing::pixelAt(picture, x, y) & testing::depthMask(kDepth))
                        != Pattern(area.left + x, area.top + y);
            EXPECT_EQ(wrong, 0) << "pixels of the picture that differ from the window's";
        }

        // The order of these members matters. The display has to run before the connection opens
        // it by name, and the connection has to exist before the pointer, inverter, grabber and
        // pattern window that use it. Destruction goes the other way round.
        testing::VirtualDisplay display { [] {
            testing::VirtualDisplay::Options options;
            options.width = 640;
            options.height = 480;
            options.depth = kDepth;
            return options;
        }() };
        platform::x11::X11Connection connection { display.name() };
        platform::x11::X11PointerTracker pointer { connection };
        platform::x11::X11ScreenInverter inverter { connection };
        platform::x11::X11ScreenGrabber grabber { connection };
        testing::PatternWindow patternWindow { connection.display(), kPatternArea.left, kPatternArea.top,
            kPatternArea.width(), kPatternArea.height(), Pattern };

        fakes::FakeDesktopWindows windows;
        fakes::FakeWaitCursor waitCursor;
        RecordingGrabTarget grabTarget;
        // Refers to the members above and so follows them. Pointer and inverter are the real X11
        // ones, while the window lookup and the wait cursor are fakes.
        CaptureTracker tracker { frame, { pointer, inverter, windows, waitCursor }, settings, grabTarget };

        image::DeviceBitmap before;
        image::DeviceBitmap picture;
    };

    struct DragCase {
        Point press, release;
    };

    class RectangleDragOnDesktopTest : public CaptureOnDesktopTest,
                                       public ::testing::WithParamInterface<DragCase> { };

    TEST_P(RectangleDragOnDesktopTest, GrabGetsTheCornersAndAPictureWithoutTheBand)
    {
        const auto [press, release] = GetParam();
        const Rect area = Rect::fromCorners(press, release);
        tracker.OnCaptureRect();
        ASSERT_TRUE(pointer.isTracking());

        act("mousemove " + std::to_string(press.x) + " " + std::to_string(press.y) + " mousedown 1",
            [&] { return frame.m_bDragging; });
        // m_rcLast keeps the press as left and top and the release as right and bottom, unsorted.
        // In the second case it is therefore { 300, 250, 150, 120 }.
        act("mousemove " + std::to_string(release.x) + " " + std::to_string(release.y), [&] {
            return frame.m_rcLast == Rect { press.x, press.y, release.x, release.y };
        });
        // Sends drawing requests that may still be buffered, so the pixel reads below find the
        // band on the screen.
        inverter.flush();
        // The band is on the live screen: the outermost pixels of the area
        // are inverted, the ones just inside and outside are not.
        EXPECT_EQ(screenPixel(area.left, area.top), ~Pattern(area.left, area.top) & 0xffffff);
        // Right and bottom are exclusive, so the last pixel of the area is one less in both
        // directions: (299, 249) for both drags.
        EXPECT_EQ(screenPixel(area.right - 1, area.bottom - 1),
            ~Pattern(area.right - 1, area.bottom - 1) & 0xffffff);
        EXPECT_EQ(screenPixel(area.left + 1, area.top + 1), Pattern(area.left + 1, area.top + 1));
        EXPECT_EQ(screenPixel(area.right, area.bottom - 1), Pattern(area.right, area.bottom - 1));

        act("mouseup 1", [&] { return !grabTarget.grabs.empty(); });
        // One grab, with its corners in the order press, release, even when the drag went up and
        // left.
        EXPECT_EQ(grabTarget.grabs, (std::vector<Grab> { { press, release } }));
        EXPECT_FALSE(pointer.isTracking());
        // A picture equal to the pattern shows that the band was erased before the grab, not
        // merely after it.
        expectPictureOf(area);
        expectScreenAsBefore();
    }

    INSTANTIATE_TEST_SUITE_P(BothDirections, RectangleDragOnDesktopTest,
        ::testing::Values(DragCase { { 150, 120 }, { 300, 250 } }, DragCase { { 300, 250 }, { 150, 120 } }));

    TEST_F(CaptureOnDesktopTest, WindowFrameIsErasedBeforeTheGrabAndOnCancel)
    {
        // Both rectangles are the pattern's area, so the result does not depend on which of them
        // the tracker takes.
        const platform::DesktopWindow patterned { patternWindow.id(), kPatternArea, kPatternArea };
        windows.windows = { patterned };
        windows.foreground = patterned.id;

        // The cancelled round comes first, so the second round also shows that tracking can start
        // again after a cancel.
        for (const bool cancel : { true, false }) {
            // A grab left from an earlier round would satisfy the wait for a new one at once.
            grabTarget.grabs.clear();
            tracker.OnCaptureWindow();
            ASSERT_TRUE(pointer.isTracking());
            act("mousemove 200 200", [&] { return frame.m_rcLast == kPatternArea; });
            inverter.flush();
            // The frame one pixel outside the window is on the screen.
            const std::uint32_t desktop = testing::pixelAt(before, 99, 79) & 0xffffff;
            // The pixel (99, 79) lies diagonally outside the corner at (100, 80). Its expected
            // colour is the inverse of what the desktop showed before, and the mask drops the bits
            // above 24 that ~ also sets.
            EXPECT_EQ(screenPixel(kPatternArea.left - 1, kPatternArea.top - 1), ~desktop & 0xffffff);
            if (cancel) {
                // The right button ends tracking without a grab, so the wait is for tracking to
                // stop and not for a picture.
                act("click 3", [&] { return !pointer.isTracking(); });
                EXPECT_TRUE(grabTarget.grabs.empty());
            } else {
                act("click 1", [&] { return !grabTarget.grabs.empty(); });
                EXPECT_EQ(grabTarget.grabs, (std::vector<Grab> { { { 100, 80 }, { 500, 380 } } }));
                expectPictureOf(kPatternArea);
            }
            expectScreenAsBefore();
        }
    }

} // namespace
} // namespace zentak::capture
