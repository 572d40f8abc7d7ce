/*
 * Drives a CaptureTracker entirely through fakes: a command starts a capture, the fake pointer
 * supplies moves, presses and releases, and the tracker answers by drawing on the fake inverter
 * and handing two corners to the recording grab target. Drawing is by inversion, so the same shape
 * drawn twice leaves the screen as it was, and many tests check that balance with screenIsClean().
 * The tracker's mode lives in the frame's flags and in m_rcLast, which the tests read directly. A
 * capture has to be started before pointer events mean anything, and the state at the grab itself
 * is sampled from inside the target's callback, because by the time the press or release returns
 * the tracker has already tidied up.
 */
#include "capture/CaptureTracker.h"

#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "capture/FrameWithFakes.h"
#include "capture/RecordingGrabTarget.h"
#include "fakes/FakeDesktopWindows.h"
#include "fakes/FakePointerTracker.h"
#include "fakes/FakeScreenInverter.h"
#include "fakes/FakeWaitCursor.h"

namespace zentak::capture {
namespace {

    using platform::DesktopWindow;
    using platform::Point;
    using platform::Rect;
    using Grab = RecordingGrabTarget::Grab;
    using Polyline = fakes::FakeScreenInverter::Polyline;

    // The one-pixel frame just outside `r`, as the user sees it drawn.
    Polyline FrameAround(const Rect& r)
    {
        // Right and bottom are exclusive, so r.right and r.bottom already lie one pixel outside,
        // while left and top need the -1. The first point is repeated to close the line. For {
        // 600, 300, 900, 600 } the corners run from 599, 299 to 900, 600.
        return { { r.left - 1, r.top - 1 }, { r.right, r.top - 1 }, { r.right, r.bottom },
            { r.left - 1, r.bottom }, { r.left - 1, r.top - 1 } };
    }

    // Two programs' windows on a 1280 x 1024 screen under openbox (1-pixel
    // borders, a 20-pixel title bar and a 5-pixel bottom border), a button
    // inside the first, and the desktop below everything.
    const DesktopWindow kButton { 11, { 150, 150, 230, 180 }, { 151, 151, 229, 179 } };
    // The client area is inset by 1, 20, 1 and 5 pixels, so whole-window and client-area captures
    // give different numbers on each side but left and right.
    const DesktopWindow kEditor { 10, { 100, 100, 502, 425 }, { 101, 120, 501, 420 } };
    const DesktopWindow kTerminal { 20, { 600, 300, 900, 600 }, { 601, 320, 899, 595 } };
    // Right 1400 and bottom 1100 lie beyond the 1280 x 1024 screen, which makes this the window
    // for the clipping cases.
    const DesktopWindow kOffEdge { 30, { 1200, 900, 1400, 1100 }, { 1201, 920, 1399, 1095 } };
    const DesktopWindow kDesktop { 1, { 0, 0, 1280, 1024 }, { 0, 0, 1280, 1024 } };

    // The frame and the tracker wired to fakes, as the program wires them to
    // the desktop. Everything the grab target sees at the moment of a grab is
    // kept for the test.
    class CaptureTrackerTest : public ::testing::Test, protected FrameWithFakes {
    protected:
        // By default a capture takes whole windows (a nonzero settings.window) and the editor is
        // in front. The button comes before the editor that contains it in the list, and
        // topLevelOf ties it to the editor's id, so that raising the button brings the editor to
        // the front.
        CaptureTrackerTest()
        {
            settings.window = 1;
            windows.windows = { kButton, kEditor, kTerminal, kOffEdge, kDesktop };
            windows.foreground = kEditor.id;
            windows.topLevelOf[kButton.id] = kEditor.id;
            window.rect = { 900, 0, 1280, 68 };
            // Runs inside GrabScreen, after the corners are recorded. cleanAtGrab gains one entry
            // per grab, so comparing it with { true } proves both that the screen was clean and
            // that there was exactly one grab; the other three values keep the latest grab's
            // state.
            grabTarget.atGrab = [this] {
                cleanAtGrab.push_back(inverter.screenIsClean());
                flushesAtGrab = inverter.flushes;
                trackingAtGrab = pointer.isTracking();
                waitCursorAtGrab = waitCursor.depth;
            };
        }

        // What must hold once a capture is over, however it ended: no mode flag left in the frame,
        // the pointer given back, and each begun wait cursor ended again.
        void idleChecks()
        {
            EXPECT_FALSE(tracker.isTracking());
            EXPECT_FALSE(frame.m_bPickWindow || frame.m_bTrackRect || frame.m_bDragging);
            EXPECT_FALSE(pointer.isTracking());
            EXPECT_EQ(waitCursor.depth, 0);
        }

        std::size_t drawn() const { return inverter.drawings.size(); }
        const fakes::FakeScreenInverter::Drawing& drawing(std::size_t i) const
        {
            return inverter.drawings.at(i);
        }

        fakes::FakePointerTracker pointer;
        fakes::FakeScreenInverter inverter;
        fakes::FakeDesktopWindows windows { &log };
        fakes::FakeWaitCursor waitCursor;
        RecordingGrabTarget grabTarget;
        // Declared after the fakes it works on, so it is destroyed before them; its destructor
        // still erases drawings and stops tracking. The tests change settings after this point and
        // expect the next capture to follow them.
        CaptureTracker tracker { frame, { pointer, inverter, windows, waitCursor }, settings, grabTarget };

        std::vector<bool> cleanAtGrab;
        // The starting values of these three are ones the drag test would reject: -1 flushes,
        // still tracking, no wait cursor. A grab that never happened therefore cannot pass as a
        // good one.
        int flushesAtGrab = -1;
        bool trackingAtGrab = true;
        int waitCursorAtGrab = 0;
    };

    // Starts both captures through the router alone. The context menu request between them cancels
    // the first, since a second command during a running capture would be ignored.
    TEST_F(CaptureTrackerTest, CommandsReachTheTrackerThroughTheFrame)
    {
        router.attach(app::RouteSlot::Frame, &frame.commands());
        ASSERT_TRUE(router.dispatch(res::ID_CAPTURE_RECT));
        EXPECT_TRUE(frame.m_bTrackRect);
        tracker.onContextMenuRequested({ 0, 0 });
        ASSERT_TRUE(router.dispatch(res::ID_CAPTURE_WINDOW));
        EXPECT_TRUE(frame.m_bPickWindow);
    }

    // Each mode brings its own cursor, told apart here by the hot spot: 10, 10 for the rectangle
    // and 15, 15 for the window. Starting a window capture also resets m_rcLast, so that no frame
    // from earlier counts as drawn.
    TEST_F(CaptureTrackerTest, StartMinimisesAndShowsTheModesCursor)
    {
        tracker.OnCaptureRect();
        EXPECT_TRUE(window.minimized);
        ASSERT_TRUE(pointer.isTracking());
        EXPECT_EQ(pointer.currentCursor.hotSpot, (Point { 10, 10 }));
        EXPECT_FALSE(pointer.currentCursor.isEmpty());
        tracker.onContextMenuRequested({ 0, 0 });

        tracker.OnCaptureWindow();
        EXPECT_TRUE(window.minimized);
        EXPECT_EQ(pointer.currentCursor.hotSpot, (Point { 15, 15 }));
        EXPECT_EQ(frame.m_rcLast, CaptureTracker::kNothingDrawn);
    }

    // The order in the log matters: restore, then minimise. Because of it, cancelling brings the
    // window back at its normal size and not maximised, which the last two checks pin down.
    TEST_F(CaptureTrackerTest, MaximisedWindowIsRestoredBeforeItIsMinimised)
    {
        window.maximized = true;
        tracker.OnCaptureWindow();
        EXPECT_EQ(log, (fakes::EventLog { "restore", "minimize" }));
        EXPECT_FALSE(window.maximized);
        tracker.onContextMenuRequested({ 0, 0 });
        EXPECT_FALSE(window.minimized);
        EXPECT_FALSE(window.maximized);
    }

    // When the pointer cannot be tracked, no event would ever end the capture, so the start has to
    // undo itself: flags cleared and the minimised window brought back. Both commands are tried in
    // turn, which also shows that the first refusal does not block the second.
    TEST_F(CaptureTrackerTest, RefusedPointerEndsTheCaptureAndBringsTheWindowBack)
    {
        pointer.refuseTracking = true;
        tracker.OnCaptureRect();
        idleChecks();
        EXPECT_FALSE(window.minimized);
        tracker.OnCaptureWindow();
        idleChecks();
        EXPECT_FALSE(window.minimized);
    }

    // The pointer is still tracked, so the second command must change nothing: one start in total,
    // the mode flags as they were, and m_rcLast still holding the terminal's rectangle, which is
    // needed to erase its frame later.
    TEST_F(CaptureTrackerTest, SecondCommandLeavesTheRunningCaptureAlone)
    {
        tracker.OnCaptureWindow();
        pointer.move({ 700, 400 });
        tracker.OnCaptureRect();
        EXPECT_TRUE(frame.m_bPickWindow);
        EXPECT_FALSE(frame.m_bTrackRect);
        EXPECT_EQ(pointer.starts, 1);
        EXPECT_EQ(frame.m_rcLast, kTerminal.outer);
    }

    // Stopping the pointer from outside leaves m_bPickWindow set and the terminal's frame on the
    // screen. A start that went by the flag alone would refuse the new command for good; instead
    // it has to erase the old frame, drop the old mode and begin afresh, and the drag at the end
    // shows that the new capture works.
    TEST_F(CaptureTrackerTest, CaptureWhoseTrackingWasTakenAwayGivesWayToTheNext)
    {
        tracker.OnCaptureWindow();
        pointer.move({ 700, 400 });
        pointer.stopTracking(); // as after a failing event handler
        tracker.OnCaptureRect();
        EXPECT_TRUE(inverter.screenIsClean());
        EXPECT_FALSE(frame.m_bPickWindow);
        EXPECT_TRUE(frame.m_bTrackRect);
        EXPECT_TRUE(pointer.isTracking());
        pointer.pressLeft({ 10, 10 });
        pointer.releaseLeft({ 20, 20 });
        EXPECT_EQ(grabTarget.grabs, (std::vector<Grab> { { { 10, 10 }, { 20, 20 } } }));
    }

    // --- rectangle capture ---

    struct DragCase {
        // Kept in the order of the hand, not sorted, so a release may lie above or left of its
        // press.
        Point press, release;
    };

    class RectangleDragTest : public CaptureTrackerTest, public ::testing::WithParamInterface<DragCase> { };

    TEST_P(RectangleDragTest, BandOutlinesTheGrabbedAreaAndIsGoneAtTheGrab)
    {
        const auto [press, release] = GetParam();
        tracker.OnCaptureRect();
        pointer.pressLeft(press);
        EXPECT_TRUE(frame.m_bDragging);
        EXPECT_TRUE(inverter.screenIsClean());
        pointer.move(release);

        // On the screen: exactly the outermost pixels of the area the grab will
        // take from these two corners, the larger coordinates exclusive.
        const Rect area = Rect::fromCorners(press, release);
        // Expands the outline's spans to single pixels. A set is used because order does not
        // matter and a pixel shared by two spans must count once.
        std::set<std::pair<int, int>> outline;
        for (const Rect& span : platform::outlinePixels(area))
            for (int y = span.top; y < span.bottom; ++y)
                for (int x = span.left; x < span.right; ++x)
                    outline.insert({ x, y });
        EXPECT_EQ(inverter.inverted, outline);
        // Spot checks beside the set comparison, with the far edges exclusive: for 10, 20 to 110,
        // 70 the last inverted pixel is 109, 69, and 110, 69 stays untouched.
        EXPECT_TRUE(inverter.isInverted(area.left, area.top));
        EXPECT_TRUE(inverter.isInverted(area.right - 1, area.bottom - 1));
        EXPECT_FALSE(inverter.isInverted(area.right, area.bottom - 1));

        pointer.releaseLeft(release);
        // The corners arrive as pressed and released, unsorted: a drag from 110, 70 to 10, 20 is
        // handed on in that order.
        ASSERT_EQ(grabTarget.grabs, (std::vector<Grab> { { press, release } }));
        EXPECT_EQ(cleanAtGrab, std::vector<bool> { true });
        EXPECT_GE(flushesAtGrab, 1);
        EXPECT_EQ(waitCursorAtGrab, 1);
        // The pointer has to be given back before the grab, while the wait cursor is already
        // showing.
        EXPECT_FALSE(trackingAtGrab);
        idleChecks();
        EXPECT_EQ(waitCursor.begins, 1);
    }

    // The four diagonals of a drag, then a tiny area: 5, 5 to 7, 6 is two pixels wide and one
    // high, so its outline is the whole area, pixels 5, 5 and 6, 5.
    INSTANTIATE_TEST_SUITE_P(EveryDirection, RectangleDragTest,
        ::testing::Values(DragCase { { 10, 20 }, { 110, 70 } }, DragCase { { 110, 70 }, { 10, 20 } },
            DragCase { { 110, 20 }, { 10, 70 } }, DragCase { { 10, 70 }, { 110, 20 } },
            DragCase { { 5, 5 }, { 7, 6 } }));

    // Four drawings result from three moves and a release: the first band drawn, nothing for the
    // repeated position, the old band erased and the new one drawn, and the last band erased on
    // release. An extra drawing for the repeated move would invert the band away.
    TEST_F(CaptureTrackerTest, BandIsErasedThenRedrawnOnlyWhenItChanges)
    {
        tracker.OnCaptureRect();
        pointer.move({ 40, 40 }); // before the press: nothing is drawn
        EXPECT_EQ(drawn(), 0u);
        pointer.pressLeft({ 10, 10 });
        pointer.move({ 50, 40 });
        pointer.move({ 50, 40 });
        pointer.move({ 60, 50 });
        pointer.releaseLeft({ 70, 55 }); // the release point counts, not the last band
        const std::vector<fakes::FakeScreenInverter::Drawing> expected { Rect { 10, 10, 50, 40 },
            Rect { 10, 10, 50, 40 }, Rect { 10, 10, 60, 50 }, Rect { 10, 10, 60, 50 } };
        EXPECT_EQ(inverter.drawings, expected);
        EXPECT_EQ(grabTarget.grabs, (std::vector<Grab> { { { 10, 10 }, { 70, 55 } } }));
        EXPECT_EQ(cleanAtGrab, std::vector<bool> { true });
    }

    // Equal corners are passed on as they are; the tracker does not filter out an empty area, and
    // the capture ends as after any other drag.
    TEST_F(CaptureTrackerTest, ClickWithoutDragHandsOnAnEmptyRectangle)
    {
        tracker.OnCaptureRect();
        pointer.pressLeft({ 300, 200 });
        pointer.releaseLeft({ 300, 200 });
        EXPECT_EQ(grabTarget.grabs, (std::vector<Grab> { { { 300, 200 }, { 300, 200 } } }));
        EXPECT_EQ(drawn(), 0u);
        idleChecks();
    }

    // The release may belong to a press made before the capture began. It must neither grab nor
    // end the capture, which stays armed for a real press.
    TEST_F(CaptureTrackerTest, ReleaseWithoutAPressTakesNothing)
    {
        tracker.OnCaptureRect();
        pointer.releaseLeft({ 300, 200 });
        EXPECT_TRUE(grabTarget.grabs.empty());
        EXPECT_TRUE(frame.m_bTrackRect);
        EXPECT_TRUE(pointer.isTracking());
    }

    // --- window capture ---

    TEST_F(CaptureTrackerTest, FramesTheWindowUnderThePointerOnePixelOutside)
    {
        tracker.OnCaptureWindow();
        pointer.move({ 700, 400 });
        // Asserted, not just expected, because drawing(0) would throw if nothing had been drawn.
        ASSERT_EQ(drawn(), 1u);
        EXPECT_EQ(std::get<Polyline>(drawing(0)), FrameAround(kTerminal.outer));
        EXPECT_EQ(std::get<Polyline>(drawing(0)),
            (Polyline { { 599, 299 }, { 900, 299 }, { 900, 600 }, { 599, 600 }, { 599, 299 } }));
        EXPECT_EQ(frame.m_rcLast, kTerminal.outer);
        EXPECT_TRUE(inverter.isInverted(599, 299));
        EXPECT_TRUE(inverter.isInverted(900, 600));
        // The window's own corner pixel stays as it is; the frame runs around the window, not over
        // it.
        EXPECT_FALSE(inverter.isInverted(600, 300));

        pointer.move({ 750, 450 }); // the same window: nothing drawn
        EXPECT_EQ(drawn(), 1u);

        pointer.move({ 300, 300 }); // another window: the old frame goes, the new one comes
        // One drawing from before plus two for the change of window: erase around the terminal,
        // then draw around the editor.
        ASSERT_EQ(drawn(), 3u);
        EXPECT_EQ(std::get<Polyline>(drawing(1)), FrameAround(kTerminal.outer));
        EXPECT_EQ(std::get<Polyline>(drawing(2)), FrameAround(kEditor.outer));
        EXPECT_FALSE(inverter.isInverted(599, 299));
        EXPECT_TRUE(inverter.isInverted(99, 99));
    }

    // With the setting at 0 the frame follows the client rectangle, so its top edge lies at row
    // 319 instead of 299.
    TEST_F(CaptureTrackerTest, ClientAreaSettingFramesTheClientArea)
    {
        settings.window = 0;
        tracker.OnCaptureWindow();
        pointer.move({ 700, 400 });
        ASSERT_EQ(drawn(), 1u);
        EXPECT_EQ(std::get<Polyline>(drawing(0)), FrameAround(kTerminal.client));
    }

    TEST_F(CaptureTrackerTest, RaisesTheWindowUnderThePointerUnlessItIsInFront)
    {
        tracker.OnCaptureWindow();
        pointer.move({ 300, 300 }); // the editor is in front already
        EXPECT_TRUE(windows.raised.empty());
        pointer.move({ 700, 400 });
        EXPECT_EQ(windows.raised, (std::vector<platform::WindowId> { kTerminal.id }));
        pointer.move({ 710, 410 }); // now in front
        EXPECT_EQ(windows.raised.size(), 1u);
        // A button inside a window is never the foreground window itself.
        pointer.move({ 160, 160 });
        pointer.move({ 161, 161 });
        // Raising the button, id 11, makes its top-level window, id 10, the foreground one. The
        // ids never match, so each of the two moves raises it again.
        EXPECT_EQ(windows.raised, (std::vector<platform::WindowId> { kTerminal.id, kButton.id, kButton.id }));
    }

    struct PickCase {
        std::int32_t windowSetting;
        Point over;
        Rect grabbed;
    };

    class WindowPickTest : public CaptureTrackerTest, public ::testing::WithParamInterface<PickCase> { };

    TEST_P(WindowPickTest, ClickGrabsTheFramedAreaClippedWithTheFrameErased)
    {
        const PickCase& c = GetParam();
        settings.window = c.windowSetting;
        tracker.OnCaptureWindow();
        pointer.move(c.over);
        // Makes sure there is a frame to erase; otherwise the clean screen at the grab would prove
        // nothing.
        EXPECT_FALSE(inverter.screenIsClean());
        pointer.pressLeft(c.over);
        ASSERT_EQ(grabTarget.grabs,
            (std::vector<Grab> {
                { { c.grabbed.left, c.grabbed.top }, { c.grabbed.right, c.grabbed.bottom } } }));
        EXPECT_EQ(cleanAtGrab, std::vector<bool> { true });
        EXPECT_GE(flushesAtGrab, 1);
        EXPECT_EQ(waitCursorAtGrab, 1);
        // The clipped rectangle ends up in m_rcLast. It must not replace the framed one before the
        // erasing: the frame is drawn unclipped, and inverting a smaller one would leave lines
        // behind.
        EXPECT_EQ(frame.m_rcLast, c.grabbed);
        idleChecks();
    }

    // The value 5 shows that any nonzero setting is to mean the whole window. For the window over
    // the edge, 1400 and 1100 become 1280 and 1024 while left and top stay. The point 1000, 100 is
    // over no program's window and so finds the desktop.
    INSTANTIATE_TEST_SUITE_P(WholeAndClient, WindowPickTest,
        ::testing::Values(PickCase { 1, { 700, 400 }, kTerminal.outer },
            PickCase { 0, { 700, 400 }, kTerminal.client },
            PickCase { 5, { 160, 160 }, kButton.outer }, // a child window alone
            PickCase { 1, { 1250, 1000 }, { 1200, 900, 1280, 1024 } }, // past the screen's edge: clipped
            PickCase { 0, { 1250, 1000 }, { 1201, 920, 1280, 1024 } },
            PickCase { 1, { 1000, 100 }, kDesktop.outer }));

    // Clipping belongs to the grab, not to the frame: the far corner stays at 1400, 1100.
    TEST_F(CaptureTrackerTest, FrameOfAWindowPastTheEdgeIsDrawnUnclipped)
    {
        tracker.OnCaptureWindow();
        pointer.move({ 1250, 1000 });
        ASSERT_EQ(drawn(), 1u);
        EXPECT_EQ(std::get<Polyline>(drawing(0)),
            (Polyline { { 1199, 899 }, { 1400, 899 }, { 1400, 1100 }, { 1199, 1100 }, { 1199, 899 } }));
    }

    // Without a move there is no remembered window, so the press itself has to look one up, and
    // nothing was drawn that would need erasing. The second round reuses the tracker and so also
    // needs the first to have ended properly.
    TEST_F(CaptureTrackerTest, ClickBeforeAnyMoveTakesTheWindowUnderTheClick)
    {
        for (const std::int32_t windowSetting : { 1, 0 }) {
            settings.window = windowSetting;
            grabTarget.grabs.clear();
            tracker.OnCaptureWindow();
            pointer.pressLeft({ 700, 400 });
            const Rect expected = windowSetting ? kTerminal.outer : kTerminal.client;
            EXPECT_EQ(grabTarget.grabs,
                (std::vector<Grab> {
                    { { expected.left, expected.top }, { expected.right, expected.bottom } } }));
            EXPECT_EQ(drawn(), 0u);
            idleChecks();
        }
    }

    // A click on nothing still ends the capture, and the main window comes back as after a cancel.
    TEST_F(CaptureTrackerTest, ClickWhereNoWindowIsTakesNothing)
    {
        windows.windows.clear();
        tracker.OnCaptureWindow();
        pointer.pressLeft({ 700, 400 });
        EXPECT_TRUE(grabTarget.grabs.empty());
        idleChecks();
        EXPECT_FALSE(window.minimized);
    }

    // --- cancellation ---

    struct CancelCase {
        // Becomes part of the test's name, where GoogleTest accepts only unique names of letters,
        // digits and underscores.
        const char* name;
        bool windowMode;
        std::vector<Point> movesBefore;
    };

    class CancelTest : public CaptureTrackerTest, public ::testing::WithParamInterface<CancelCase> { };

    TEST_P(CancelTest, RightClickRestoresTheWindowWhereItWasAndCleansTheScreen)
    {
        const CancelCase& c = GetParam();
        const Rect before = window.rect;
        c.windowMode ? tracker.OnCaptureWindow() : tracker.OnCaptureRect();
        for (const Point p : c.movesBefore)
            pointer.move(p);
        pointer.rightClick({ 5, 5 });
        idleChecks();
        EXPECT_FALSE(window.minimized);
        EXPECT_EQ(window.rect, before);
        EXPECT_TRUE(inverter.screenIsClean());
        EXPECT_TRUE(grabTarget.grabs.empty());
        // Tracking has ended: the hand reaches nothing any more.
        pointer.pressLeft({ 700, 400 });
        pointer.releaseLeft({ 710, 410 });
        EXPECT_TRUE(grabTarget.grabs.empty());
    }

    INSTANTIATE_TEST_SUITE_P(PickingOrArmed, CancelTest,
        ::testing::Values(CancelCase { "picking", true, {} },
            CancelCase { "framed", true, { { 700, 400 }, { 300, 300 } } }, CancelCase { "armed", false, {} },
            CancelCase { "armedMoved", false, { { 10, 10 } } }),
        [](const auto& info) { return std::string(info.param.name); });

    // Once the button is down, a right click is not a cancel. The drawings are copied beforehand
    // to show that the band was not even erased and redrawn, and the release then grabs as usual.
    TEST_F(CaptureTrackerTest, RightClickDuringADragChangesNothing)
    {
        tracker.OnCaptureRect();
        pointer.pressLeft({ 10, 10 });
        pointer.move({ 50, 60 });
        const auto drawingsBefore = inverter.drawings;
        pointer.rightClick({ 50, 60 });
        EXPECT_TRUE(frame.m_bTrackRect && frame.m_bDragging);
        EXPECT_TRUE(pointer.isTracking());
        EXPECT_TRUE(window.minimized);
        EXPECT_EQ(inverter.drawings, drawingsBefore);
        pointer.releaseLeft({ 50, 60 });
        EXPECT_EQ(grabTarget.grabs, (std::vector<Grab> { { { 10, 10 }, { 50, 60 } } }));
    }

    // The optional lets the test destroy a tracker in the middle of a capture, once with a window
    // framed and once with a band drawn. Destruction has to erase the drawing and let go of the
    // pointer, as no later event would do it.
    TEST_F(CaptureTrackerTest, ClosingDuringACaptureGivesBackACleanScreen)
    {
        for (const bool dragging : { false, true }) {
            std::optional<CaptureTracker> closing;
            closing.emplace(frame, CaptureTracker::Platform { pointer, inverter, windows, waitCursor },
                settings, grabTarget);
            if (dragging) {
                closing->OnCaptureRect();
                pointer.pressLeft({ 10, 10 });
                pointer.move({ 40, 30 });
            } else {
                closing->OnCaptureWindow();
                pointer.move({ 700, 400 });
            }
            ASSERT_FALSE(inverter.screenIsClean());
            closing.reset();
            EXPECT_TRUE(inverter.screenIsClean()) << dragging;
            EXPECT_FALSE(pointer.isTracking()) << dragging;
        }
    }

} // namespace
} // namespace zentak::capture
