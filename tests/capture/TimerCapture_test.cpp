/*
 * Runs the countdown capture with a timer ticked by hand, so no test waits for real time. The
 * command starts the timer and minimises the main window; each tick writes the remaining seconds
 * into the window's title, and the tick that shows 0 stops the timer and grabs the window in front
 * at that moment. The tick count carries over from one command to the next until a countdown
 * finishes, which is why several tests run more than one countdown on the same object.
 */
#include "capture/TimerCapture.h"

#include <gtest/gtest.h>

#include "capture/FrameWithFakes.h"
#include "capture/RecordingGrabTarget.h"
#include "fakes/FakeDesktopWindows.h"
#include "fakes/FakeMessageBox.h"
#include "fakes/FakePeriodicTimer.h"
#include "fakes/FakeWaitCursor.h"

namespace zentak::capture {
namespace {

    using platform::DesktopWindow;
    using platform::Rect;
    using Grab = RecordingGrabTarget::Grab;

    const DesktopWindow kEditor { 10, { 100, 100, 502, 425 }, { 101, 120, 501, 420 } };
    const DesktopWindow kOffEdge { 30, { 1200, 900, 1400, 1100 }, { 1201, 920, 1399, 1095 } };

    // The grab expected for a rectangle: its top left corner first, then the exclusive bottom
    // right one.
    Grab GrabOf(const Rect& r) { return { { r.left, r.top }, { r.right, r.bottom } }; }

    class TimerCaptureTest : public ::testing::Test, protected FrameWithFakes {
    protected:
        // A three-second countdown over whole windows with the editor in front. The log is emptied
        // after the title is set, so that a test comparing the whole log sees just what the
        // capture did.
        TimerCaptureTest()
        {
            settings.time = 3;
            settings.window = 1;
            windows.windows = { kEditor, kOffEdge };
            windows.foreground = kEditor.id;
            window.setTitle("Zentak");
            log.clear();
            grabTarget.atGrab = [this] { waitCursorAtGrab = waitCursor.depth; };
        }

        // The titles shown, one per tick, until the timer stops (at most `limit`).
        std::vector<std::string> runCountdown(int limit = 100)
        {
            std::vector<std::string> titles;
            // The limit is checked before ticking, so a timer that fails to stop ends the loop
            // after 100 ticks instead of hanging the test. The tick that stops the timer still
            // counts and its title is kept; the next call returns false. A time of 3 thus gives
            // four titles.
            while (limit-- > 0 && timer.tick())
                titles.push_back(window.title);
            return titles;
        }

        fakes::FakePeriodicTimer timer;
        fakes::FakeDesktopWindows windows;
        fakes::FakeMessageBox messages { &log };
        fakes::FakeWaitCursor waitCursor;
        RecordingGrabTarget grabTarget;
        // Comes after the fakes it is given, so they exist before it and outlive it.
        TimerCapture capture { frame, { timer, windows, messages, waitCursor }, settings, grabTarget };
        int waitCursorAtGrab = 0;
    };

    TEST_F(TimerCaptureTest, CommandStartsASecondTimerAndMinimises)
    {
        router.attach(app::RouteSlot::Frame, &frame.commands());
        ASSERT_TRUE(router.dispatch(res::ID_CAPTURE_TIMER));
        EXPECT_TRUE(timer.isRunning());
        EXPECT_EQ(timer.interval, std::chrono::milliseconds(1000));
        EXPECT_TRUE(window.minimized);
        EXPECT_EQ(window.title, "Zentak"); // the first title comes with the first tick
    }

    // A maximised window goes through restore first, the same order the pointer captures keep.
    TEST_F(TimerCaptureTest, MaximisedWindowIsRestoredBeforeItIsMinimised)
    {
        window.maximized = true;
        capture.OnCaptureTimer();
        EXPECT_EQ(log, (fakes::EventLog { "restore", "minimize" }));
    }

    struct CountdownCase {
        std::uint16_t time;
        std::vector<std::string> titles;
    };

    class CountdownTest : public TimerCaptureTest, public ::testing::WithParamInterface<CountdownCase> { };

    // Tick n shows time + 1 - n: with a time of 3 the first tick shows 3 and the fourth shows 0.
    // The count must be back at 0 afterwards, or the next countdown would begin part of the way
    // through.
    TEST_P(CountdownTest, CountsDownInTheTitleThenTakesTheActiveWindow)
    {
        settings.time = GetParam().time;
        capture.OnCaptureTimer();
        EXPECT_EQ(runCountdown(), GetParam().titles);
        // The capture came with the last title, time + 1 ticks after the command.
        EXPECT_EQ(grabTarget.grabs, std::vector<Grab> { GrabOf(kEditor.outer) });
        EXPECT_FALSE(timer.isRunning());
        EXPECT_EQ(capture.tickCount(), 0);
        EXPECT_EQ(waitCursorAtGrab, 1);
        EXPECT_EQ(waitCursor.depth, 0);
    }

    // A time of 0 does not grab at once: it still takes one tick, with its title. A time of 10
    // gives eleven titles.
    INSTANTIATE_TEST_SUITE_P(Lengths, CountdownTest,
        ::testing::Values(CountdownCase { 3, { "3 秒前", "2 秒前", "1 秒前", "0 秒前" } },
            CountdownCase { 0, { "0 秒前" } },
            CountdownCase { 10,
                { "10 秒前", "9 秒前", "8 秒前", "7 秒前", "6 秒前", "5 秒前", "4 秒前", "3 秒前", "2 秒前",
                    "1 秒前", "0 秒前" } }));

    TEST_F(TimerCaptureTest, TakesWholeWindowOrClientAreaClippedToTheScreen)
    {
        struct Case {
            std::int32_t windowSetting;
            platform::WindowId foreground;
            Rect grabbed;
        };
        // The four rounds share one capture object, so each also relies on the one before having
        // reset itself. Clipping brings the second window's 1400 and 1100 down to 1280 and 1024.
        for (const Case& c : { Case { 1, kEditor.id, kEditor.outer }, Case { 0, kEditor.id, kEditor.client },
                 Case { 1, kOffEdge.id, { 1200, 900, 1280, 1024 } },
                 Case { 0, kOffEdge.id, { 1201, 920, 1280, 1024 } } }) {
            settings.window = c.windowSetting;
            windows.foreground = c.foreground;
            grabTarget.grabs.clear();
            capture.OnCaptureTimer();
            runCountdown();
            EXPECT_EQ(grabTarget.grabs, std::vector<Grab> { GrabOf(c.grabbed) })
                << c.windowSetting << c.foreground;
            EXPECT_EQ(frame.m_rcLast, c.grabbed);
        }
    }

    // A foreground id of 0 stands for no active window. The countdown then ends with a warning in
    // place of a grab, and the title and the minimised state stay as the last tick left them, yet
    // the timer, the wait cursor and the count must be put in order.
    TEST_F(TimerCaptureTest, NoActiveWindowWarnsAndLeavesTheWindowMinimised)
    {
        windows.foreground = 0;
        capture.OnCaptureTimer();
        runCountdown();
        EXPECT_TRUE(grabTarget.grabs.empty());
        EXPECT_EQ(messages.shown, std::vector<std::string> { "アクティブなウィンドウがありません！" });
        EXPECT_EQ(messages.captions, std::vector<std::string> { "Warning" });
        EXPECT_TRUE(window.minimized);
        EXPECT_EQ(window.title, "0 秒前");
        EXPECT_FALSE(timer.isRunning());
        EXPECT_EQ(waitCursor.depth, 0);

        // The next countdown starts from the full length again.
        windows.foreground = kEditor.id;
        capture.OnCaptureTimer();
        EXPECT_EQ(runCountdown(), (std::vector<std::string> { "3 秒前", "2 秒前", "1 秒前", "0 秒前" }));
        EXPECT_EQ(grabTarget.grabs.size(), 1u);
    }

    // Two of the four ticks have passed, showing 3 and 2. The second command starts the timer anew
    // and minimises again but keeps the count at 2, so just 1 and 0 remain; a reset count would
    // show 3 again.
    TEST_F(TimerCaptureTest, CommandDuringTheCountdownRestartsTheSecondButNotTheCount)
    {
        capture.OnCaptureTimer();
        timer.tick();
        timer.tick();
        EXPECT_EQ(capture.tickCount(), 2);
        window.restore(); // the user brought the window back by hand
        capture.OnCaptureTimer();
        EXPECT_EQ(timer.starts, 2);
        EXPECT_EQ(capture.tickCount(), 2);
        EXPECT_TRUE(window.minimized);
        EXPECT_EQ(runCountdown(), (std::vector<std::string> { "1 秒前", "0 秒前" }));
        EXPECT_EQ(grabTarget.grabs.size(), 1u);
    }

    // The main window is not left out of the choice. It comes to the front only after the first
    // tick, which shows that the window is looked up at the end of the countdown and not at the
    // command.
    TEST_F(TimerCaptureTest, MainWindowInFrontAtTheEndGrabsItself)
    {
        const DesktopWindow mainWindow { 99, { 900, 0, 1280, 68 }, { 901, 20, 1279, 63 } };
        windows.windows.push_back(mainWindow);
        capture.OnCaptureTimer();
        timer.tick();
        windows.foreground = mainWindow.id;
        runCountdown();
        EXPECT_EQ(grabTarget.grabs, std::vector<Grab> { GrabOf(mainWindow.outer) });
    }

} // namespace
} // namespace zentak::capture
