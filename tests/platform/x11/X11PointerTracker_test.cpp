// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include <poll.h>

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include "platform/x11/X11PointerTracker.h"
#include "platform/x11/X11TestSupport.h"
#include "support/VirtualDisplay.h"

namespace zentak::platform::x11 {
namespace {

    using testing::VirtualDisplay;

    // One call to the listener. The comparison takes in kind and position, so a whole recorded
    // sequence can be checked at once, order included.
    struct PointerEvent {
        enum Kind { Moved, Pressed, Released, ContextMenu } kind;
        Point position;
        bool operator==(const PointerEvent&) const = default;
    };

    void PrintTo(const PointerEvent& event, std::ostream* out)
    {
        // Indexed by kind, so the names have to stay in the order of the enumerators.
        static const char* const names[] = { "moved", "pressed", "released", "context menu" };
        *out << names[event.kind] << " at (" << event.position.x << ", " << event.position.y << ")";
    }

    // Turns the four callbacks into one list and then hands each event to an optional hook,
    // through which a test can act from inside a callback.
    class RecordingListener : public PointerListener {
    public:
        void onPointerMoved(Point p) override { record({ PointerEvent::Moved, p }); }
        void onLeftButtonPressed(Point p) override { record({ PointerEvent::Pressed, p }); }
        void onLeftButtonReleased(Point p) override { record({ PointerEvent::Released, p }); }
        void onContextMenuRequested(Point p) override { record({ PointerEvent::ContextMenu, p }); }

        std::vector<PointerEvent> events;
        // Runs inside the tracker's dispatch; the tests use it to stop tracking or to throw in the
        // middle of an event.
        std::function<void(const PointerEvent&)> onEvent;

    private:
        void record(const PointerEvent& event)
        {
            // Recorded before the hook runs, so the event is in the list even if the hook throws.
            events.push_back(event);
            if (onEvent)
                onEvent(event);
        }
    };

    // The user's hand: real pointer input through XTest, from another client.
    class Hand {
    public:
        explicit Hand(const std::string& display)
            : m_connection(display)
        {
        }
        // Returns the hand itself so that moves and clicks can be chained; their order in the
        // chain is the order the server sees.
        Hand& moveTo(int x, int y)
        {
            // The last argument is a delay in milliseconds; CurrentTime is 0, so the motion
            // follows without a pause.
            XTestFakeMotionEvent(m_connection.display(), m_connection.screen(), x, y, CurrentTime);
            return *this;
        }
        Hand& button(unsigned button, bool down)
        {
            XTestFakeButtonEvent(m_connection.display(), button, down ? True : False, CurrentTime);
            return *this;
        }
        // Flushes the queued input and waits until the server has dealt with it, so its effects
        // are under way when this returns.
        void send() { XSync(m_connection.display(), False); }
        X11Connection& connection() { return m_connection; }

    private:
        X11Connection m_connection;
    };

    // The event loop of a program without Qt: poll the connection, dispatch.
    void runEventsUntil(X11PointerTracker& tracker, const std::function<bool()>& done,
        std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // Running out of time is not reported here; the caller has to check afterwards that what
        // it waited for has happened.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            pollfd fd { tracker.fileDescriptor(), POLLIN, 0 };
            // Waits at most 10 ms, so that done() and the deadline are looked at again even when
            // nothing arrives.
            poll(&fd, 1, 10);
            // Called whatever poll says: Xlib may have read events into its own queue already, and
            // the descriptor does not show those.
            tracker.processPendingEvents();
        }
    }

    // Whether some other client could take the pointer now.
    bool pointerIsFree(X11Connection& other)
    {
        // A grab held by another client makes this one fail, which is the whole test. The
        // connection must not be the one that holds the pointer, since a client may replace its
        // own grab.
        const int result = XGrabPointer(other.display(), other.root(), False, ButtonPressMask, GrabModeAsync,
            GrabModeAsync, 0, 0, CurrentTime);
        if (result == GrabSuccess)
            XUngrabPointer(other.display(), CurrentTime);
        // The release has to reach the server before the answer is used, or this probe could
        // itself keep the pointer from the next client.
        XSync(other.display(), False);
        return result == GrabSuccess;
    }

    // No window manager runs here, so none can take the pointer for itself while a test checks who
    // holds it.
    VirtualDisplay::Options plainServer()
    {
        VirtualDisplay::Options options;
        options.width = 640;
        options.height = 480;
        options.windowManager = false;
        return options;
    }

    // The tracker and the hand work through separate connections to one server, so the input comes
    // from outside the client under test. The members are built in this order, as the later ones
    // need the server's name or the connection.
    class X11PointerTrackerTest : public ::testing::Test {
    protected:
        VirtualDisplay server { plainServer() };
        X11Connection connection { server.name() };
        X11PointerTracker tracker { connection };
        RecordingListener listener;
        Hand hand { server.name() };
    };

    TEST_F(X11PointerTrackerTest, DeliversEveryMoveAndClickOverOtherWindowsUntilStopped)
    {
        // Another program's window under the pointer that would take the clicks.
        X11Connection otherProgram(server.name());
        // Covers the whole 640 x 480 screen, so that no move or click can miss it.
        testing::PatternWindow window(otherProgram.display(), 0, 0, 640, 480, [](int, int) { return 0u; });
        XSelectInput(
            otherProgram.display(), window.id(), ButtonPressMask | ButtonReleaseMask | PointerMotionMask);
        // The window and its event selection have to be in force before the hand moves, or the
        // check that it saw nothing would prove nothing.
        XSync(otherProgram.display(), False);

        ASSERT_TRUE(tracker.startTracking(CursorImage {}, listener));
        EXPECT_TRUE(tracker.isTracking());
        hand.moveTo(10, 20).moveTo(30, 40).button(1, true).moveTo(50, 60).moveTo(639, 479).button(1, false);
        // The middle button is expected to leave no event at all, and the right button's press and
        // release together just one.
        hand.button(2, true).button(2, false).button(3, true).button(3, false).moveTo(0, 0).send();

        const std::vector<PointerEvent> expected = {
            { PointerEvent::Moved, { 10, 20 } },
            { PointerEvent::Moved, { 30, 40 } },
            { PointerEvent::Pressed, { 30, 40 } },
            { PointerEvent::Moved, { 50, 60 } },
            { PointerEvent::Moved, { 639, 479 } },
            { PointerEvent::Released, { 639, 479 } },
            { PointerEvent::ContextMenu, { 639, 479 } },
            { PointerEvent::Moved, { 0, 0 } },
        };
        // Stops waiting once enough events are in; the comparison after it also catches a surplus
        // one or a wrong order.
        runEventsUntil(tracker, [&] { return listener.events.size() >= expected.size(); });
        EXPECT_EQ(listener.events, expected);
        // XPending also reads what has arrived on that connection, so 0 means that none of the
        // selected events reached the window.
        EXPECT_EQ(XPending(otherProgram.display()), 0) << "the other program saw the pointer";

        tracker.stopTracking();
        EXPECT_FALSE(tracker.isTracking());
        hand.moveTo(5, 5).send();
        // The condition never holds, so this dispatches for the full 200 ms and gives a stray
        // event time to show up.
        runEventsUntil(
            tracker, [] { return false; }, std::chrono::milliseconds(200));
        EXPECT_EQ(listener.events.size(), expected.size()) << "an event came after tracking ended";
    }

    TEST_F(X11PointerTrackerTest, GivesThePointerBackOnEveryPath)
    {
        X11Connection other(server.name());
        ASSERT_TRUE(tracker.startTracking(CursorImage {}, listener));
        EXPECT_FALSE(pointerIsFree(other));
        tracker.stopTracking();
        EXPECT_TRUE(pointerIsFree(other));

        // A handler that ends tracking itself, with more events already queued.
        ASSERT_TRUE(tracker.startTracking(CursorImage {}, listener));
        // Ends tracking from within the tracker's own callback, while the tracker is still going
        // through its events.
        listener.onEvent = [&](const PointerEvent& e) {
            if (e.kind == PointerEvent::Pressed)
                tracker.stopTracking();
        };
        // The press is the second of four events; the move to 2, 2 and the release are sent before
        // it is handled.
        hand.moveTo(1, 1).button(1, true).moveTo(2, 2).button(1, false).send();
        runEventsUntil(tracker, [&] { return !tracker.isTracking(); });
        // One more pass after the stop: the events behind the press must be dropped, so the press
        // stays the last one recorded.
        tracker.processPendingEvents();
        EXPECT_EQ(listener.events.back().kind, PointerEvent::Pressed);
        EXPECT_TRUE(pointerIsFree(other));

        // A handler that throws.
        ASSERT_TRUE(tracker.startTracking(CursorImage {}, listener));
        listener.onEvent = [](const PointerEvent&) { throw std::runtime_error("listener failed"); };
        hand.moveTo(3, 3).send();
        // The exception has to come out through processPendingEvents to the caller, with the
        // pointer released on its way.
        EXPECT_THROW(runEventsUntil(
                         tracker, [] { return false; }, std::chrono::milliseconds(1000)),
            std::runtime_error);
        EXPECT_FALSE(tracker.isTracking());
        EXPECT_TRUE(pointerIsFree(other));

        // Destruction.
        listener.onEvent = nullptr;
        {
            // Goes out of scope while still tracking, so its destructor alone has to release the
            // pointer.
            X11PointerTracker another(connection);
            ASSERT_TRUE(another.startTracking(CursorImage {}, listener));
            EXPECT_FALSE(pointerIsFree(other));
        }
        EXPECT_TRUE(pointerIsFree(other));
    }

    TEST_F(X11PointerTrackerTest, WaitsBrieflyForAPointerHeldByAnotherClient)
    {
        X11Connection windowManager(server.name());
        ASSERT_EQ(XGrabPointer(windowManager.display(), windowManager.root(), False, ButtonPressMask,
                      GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime),
            GrabSuccess);
        XSync(windowManager.display(), False);
        // Lets go of the pointer while startTracking is already trying to get it. Until the join,
        // only this thread uses the windowManager connection.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            XUngrabPointer(windowManager.display(), CurrentTime);
            XSync(windowManager.display(), False);
        });
        const bool started = tracker.startTracking(CursorImage {}, listener);
        // Joined before the result is checked; a thread still joinable at its destruction would
        // end the process.
        release.join();
        EXPECT_TRUE(started);
        tracker.stopTracking();

        // One that never lets go: tracking does not start and nothing is left behind.
        ASSERT_EQ(XGrabPointer(windowManager.display(), windowManager.root(), False, ButtonPressMask,
                      GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime),
            GrabSuccess);
        XSync(windowManager.display(), False);
        // Nobody releases this grab, so startTracking has to give up by itself and return false.
        EXPECT_FALSE(tracker.startTracking(CursorImage {}, listener));
        EXPECT_FALSE(tracker.isTracking());
    }

    TEST_F(X11PointerTrackerTest, ShowsTheGivenCursorImageWithItsHotSpot)
    {
        // A 16 x 16 cross: black lines, a white centre, transparent elsewhere.
        CursorImage image;
        image.width = 16;
        image.height = 16;
        image.hotSpot = { 7, 9 };
        // One ARGB value for each of 16 * 16 pixels; the top byte is the alpha, so 0 is fully
        // transparent.
        image.argb.assign(256, 0x00000000);
        for (int i = 0; i < 16; ++i) {
            // Row 9 has the indexes 144 to 159, column 7 the indexes 7, 23 and so on up to 247.
            image.argb[static_cast<std::size_t>(9 * 16 + i)] = 0xff000000;
            image.argb[static_cast<std::size_t>(i * 16 + 7)] = 0xff000000;
        }
        // Index 151, where the lines cross and the hot spot lies. It has to follow the loop, which
        // paints this pixel black.
        image.argb[9 * 16 + 7] = 0xffffffff;

        ASSERT_TRUE(tracker.startTracking(image, listener));
        hand.moveTo(100, 100).send();
        Display* display = hand.connection().display();
        XFixesCursorImage* shown = nullptr;
        // Asks again until the hot spot shows that the new cursor is up. Each image is freed
        // before the next is fetched, and the last one is kept for the checks below.
        ASSERT_TRUE(testing::waitUntil([&] {
            if (shown)
                XFree(shown);
            shown = XFixesGetCursorImage(display);
            return shown && shown->xhot == 7;
        }));
        EXPECT_EQ(shown->width, 16);
        EXPECT_EQ(shown->height, 16);
        EXPECT_EQ(shown->yhot, 9);
        // XFixes gives each pixel as an unsigned long, which can be wider than the 32 bits of the
        // ARGB value it holds.
        const auto at = [&](int x, int y) { return static_cast<std::uint32_t>(shown->pixels[y * 16 + x]); };
        EXPECT_EQ(at(0, 9), 0xff000000u);
        EXPECT_EQ(at(7, 0), 0xff000000u);
        EXPECT_EQ(at(7, 9), 0xffffffffu);
        // Only the alpha is compared, because the colour of a fully transparent pixel cannot be
        // seen.
        EXPECT_EQ(at(0, 0) >> 24, 0u);
        XFree(shown);
    }

} // namespace
} // namespace zentak::platform::x11
