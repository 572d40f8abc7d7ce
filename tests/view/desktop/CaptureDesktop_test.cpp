// The real program on a virtual desktop with openbox, driven by a real
// pointer: what the user captures is what the view then shows.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "ZentakSession.h"

namespace zentak::view::testing {
namespace {

    using namespace std::chrono_literals;

    // Mixes both screen coordinates so that neighbouring pixels get unrelated colours, and a
    // capture that is off by one pixel does not match by chance. Unsigned arithmetic lets the
    // products wrap without undefined behaviour, and the final mask leaves 0x00RRGGBB as the
    // screenshots store it.
    std::uint32_t PatternRgb(int x, int y)
    {
        const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
        return ((ux * 0x9E3779B1u) ^ (uy * 0x85EBCA77u) ^ (ux * uy * 0x27d4eb2du)) & 0xffffff;
    }

    std::string PictureTitle(int width, int height, int bits)
    {
        // Tests compare the whole title, so the run of spaces counts too. A 250 x 130 picture at
        // 32 bits gives "Zentak       画像 250X130 32bits".
        return "Zentak       画像 " + std::to_string(width) + "X" + std::to_string(height) + " "
            + std::to_string(bits) + "bits";
    }

    // Where the view shows `expected` (a part of an earlier screen): the
    // picture's top-left corner on the screen, searched below the caption and
    // toolbar of the main window's client area.
    std::optional<std::pair<int, int>> FindPicture(const ScreenShot& shot, const ScreenShot& before,
        const ScreenRect& area, const ScreenRect& client, std::uint32_t mask)
    {
        // Only 120 rows below the client's top and 2 columns either side of its left edge are
        // tried, so a picture shown elsewhere counts as not found. The limits on x and y also keep
        // the lookups inside the later screenshot, as `at` does not check its arguments.
        for (int y = std::max(0, client.y); y < client.y + 120 && y + area.height <= shot.height; ++y)
            for (int x = std::max(0, client.x - 2); x <= client.x + 2 && x + area.width <= shot.width; ++x) {
                // Both inner loops stop at the first differing pixel, which keeps the many wrong
                // positions cheap. The mask drops bits that the caller knows cannot survive.
                bool same = true;
                for (int row = 0; same && row < area.height; ++row)
                    for (int column = 0; same && column < area.width; ++column)
                        same = (shot.at(x + column, y + row) & mask)
                            == (before.at(area.x + column, area.y + row) & mask);
                if (same)
                    return std::pair { x, y };
            }
        return std::nullopt;
    }

    class CaptureDesktop : public ::testing::Test {
    protected:
        // The display has to run before the session, which starts the program on it and connects
        // to it. These helpers return void because the ASSERT macros leave a function with a plain
        // return.
        void startSession(int depth = 24, const std::string& settings = {})
        {
            VirtualDisplay::Options options;
            options.depth = depth;
            display.emplace(options);
            ASSERT_TRUE(display->running());
            session.emplace(*display, settings);
            ASSERT_NE(session->findWindow(), 0u) << "zentak did not show its window";
            ASSERT_EQ(session->title(), "Zentak");
        }

        // Starts a capture with toolbar button `index` and waits until the
        // program has the pointer and its window is out of the way.
        void startTracking(int index)
        {
            // The grab shows that tracking has begun and the minimised state that the window is
            // leaving. The pause after them gives the windows underneath time to repaint before a
            // test reads the screen.
            session->pressToolButton(index);
            ASSERT_TRUE(WaitUntil([&] { return session->pointerIsGrabbed(); })) << "no pointer grab";
            ASSERT_TRUE(WaitUntil([&] { return session->isMinimized(); })) << "not minimised";
            std::this_thread::sleep_for(200ms);
        }

        // Presses at the first point, moves in quarters and releases at the second, all in one
        // xdotool command. The first three stops are pushed 7 right and 5 down, and the last is
        // exact. From x 230 to 480 the stops are 299, 362, 424 and 480. Multiplying before
        // dividing makes the last step land on the end point for leftward and upward drags too.
        void drag(int x1, int y1, int x2, int y2)
        {
            std::string steps
                = "xdotool mousemove " + std::to_string(x1) + " " + std::to_string(y1) + " mousedown 1";
            // Through several band positions, so that erasing is exercised.
            for (int i = 1; i <= 4; ++i)
                steps += " mousemove " + std::to_string(x1 + (x2 - x1) * i / 4 + (i < 4 ? 7 : 0)) + " "
                    + std::to_string(y1 + (y2 - y1) * i / 4 + (i < 4 ? 5 : 0)) + " sleep 0.05";
            steps += " mouseup 1";
            session->run(steps);
        }

        bool waitForTitle(const std::string& title)
        {
            // The title carries the picture's size and depth, so its change serves as the signal
            // that the capture is done.
            return WaitUntil([&] { return session->title() == title; });
        }

        // Waits for the main window to be back and painted.
        void waitRestored()
        {
            // The window manager's state and the map state are both needed, since either may
            // change before the other. No X property tells when painting is finished, hence the
            // fixed pause at the end.
            ASSERT_TRUE(WaitUntil([&] { return !session->isMinimized() && session->viewable(); }));
            ASSERT_TRUE(WaitUntil([&] { return !session->pointerIsGrabbed(); }));
            std::this_thread::sleep_for(500ms);
        }

        // Declared before the session so that it is destroyed after it: the session still has to
        // stop its program and close its connection on this display.
        std::optional<VirtualDisplay> display;
        std::optional<ZentakSession> session;
    };

    TEST_F(CaptureDesktop, DraggedRectangleShowsExactlyThosePixelsInEitherDirection)
    {
        // Lies wholly inside the pattern window used below, which spans 200 to 530 across and 300
        // to 520 down, so every captured pixel is a pattern pixel.
        const ScreenRect area { 230, 340, 250, 130 };
        struct Drag {
            int x1, y1, x2, y2;
        };
        // The same two corners, first from top left to bottom right and then the reverse. Both
        // must give the same picture size and pixels.
        const Drag drags[] = {
            { area.x, area.y, area.x + area.width, area.y + area.height },
            { area.x + area.width, area.y + area.height, area.x, area.y },
        };
        int round = 0;
        for (const Drag& d : drags) {
            SCOPED_TRACE(round);
            // The picture form's toolbar has no capture buttons: each drag in a
            // program of its own.
            session.reset();
            // The reset comes first because this call replaces the display before the session, and
            // the old session must close its connection while its display still exists.
            startSession();
            PatternWindow pattern(session->x(), { 200, 300, 330, 220 }, PatternRgb);
            startTracking(0);
            // Taken after the main window has gone and before the drag starts, so it holds neither
            // the program's window nor the selection band.
            const ScreenShot before(session->x());
            drag(d.x1, d.y1, d.x2, d.y2);
            ASSERT_TRUE(waitForTitle(PictureTitle(area.width, area.height, 32))) << session->title();
            waitRestored();
            // Only the program can show the pattern now.
            pattern.destroy();
            // Gives the screen time to settle after the pattern has gone. Otherwise the search
            // could match leftovers of the pattern itself and not the view.
            std::this_thread::sleep_for(400ms);
            const ScreenShot after(session->x());
            const ScreenRect client = session->geometry();
            const auto at = FindPicture(after, before, area, client, 0xffffff);
            if (!at)
                after.savePng(::testing::TempDir() + "zentak-rectangle-" + std::to_string(round) + ".png");
            ASSERT_TRUE(at) << "the view does not show the dragged pixels exactly; screen saved in "
                            << ::testing::TempDir();
            // The picture sits near where it was taken: the view's left edge is
            // one frame border left of it.
            EXPECT_LE(std::abs(at->first - area.x), 2);
            // Beside the picture, the view's grey background.
            if (at->first + area.width + 1 < client.x + client.width) {
                EXPECT_EQ(after.at(at->first + area.width, at->second + 3), 0x808080u);
            }
            ++round;
        }
    }

    TEST_F(CaptureDesktop, RightClickCancelsAndRestoresTheWindowWhereItWas)
    {
        startSession();
        // Taken once, before either round, so a shift left by the first cancel would also show in
        // the second.
        const ScreenRect before = session->geometry();
        for (int button : { 0, 1 }) {
            SCOPED_TRACE(button);
            startTracking(button);
            // Button 3 is the right button. The click comes while the program holds the pointer,
            // so it goes to the tracking and not to a window below.
            session->run("xdotool mousemove 400 400 click 3");
            waitRestored();
            const ScreenRect after = session->geometry();
            EXPECT_EQ(after.x, before.x);
            EXPECT_EQ(after.y, before.y);
            EXPECT_EQ(after.width, before.width);
            EXPECT_EQ(after.height, before.height);
            EXPECT_EQ(session->title(), "Zentak");
        }
    }

    TEST_F(CaptureDesktop, ClickWithoutDragCapturesNothingAndBringsTheWindowBack)
    {
        startSession();
        const ScreenRect before = session->geometry();
        startTracking(0);
        // Press and release happen at one point, which leaves a rectangle without any size. The
        // unchanged title shows that no picture was made of it.
        session->run("xdotool mousemove 400 400 click 1");
        waitRestored();
        EXPECT_EQ(session->title(), "Zentak");
        EXPECT_EQ(session->geometry().width, before.width);
        EXPECT_EQ(session->geometry().height, before.height);
    }

    TEST_F(CaptureDesktop, ChosenBackgroundColourShowsAtOnceAndCancelChangesNothing)
    {
        startSession();
        startTracking(0);
        drag(300, 400, 400, 460);
        ASSERT_TRUE(waitForTitle(PictureTitle(100, 60, 32))) << session->title();
        waitRestored();
        // The view's bottom-right corner lies beside the narrow picture.
        const ScreenRect client = session->geometry();
        // Three pixels in from the corner keeps the sample off the window's edge.
        const int x = client.x + client.width - 3, y = client.y + client.height - 3;
        // Takes a new screenshot on each call, so a wait that polls it sees the current screen and
        // not an old copy.
        const auto backgroundAt = [&] { return ScreenShot(session->x()).at(x, y); };
        ASSERT_EQ(backgroundAt(), 0x808080u);

        // The popup menu of the toolbar, its background colour item, the colour
        // dialog's HTML field.
        const auto openChooser = [&] {
            // The click lands 3 pixels inside the client's corner, on the toolbar, and the half
            // second lets the menu open before the key picks its item. A second visible window of
            // the program counts as success.
            session->run("xdotool mousemove " + std::to_string(client.x + 3) + " "
                + std::to_string(client.y + 3) + " click 3 sleep 0.5 key b");
            return WaitUntil([&] { return session->windows().size() >= 2; });
        };
        ASSERT_TRUE(openChooser()) << "no colour dialog";
        // Selecting all first makes the typed value replace the one already in the field instead
        // of being added to it.
        session->run("xdotool sleep 0.3 key alt+h ctrl+a type '#123456'");
        session->run("xdotool key Return");
        EXPECT_TRUE(WaitUntil([&] { return backgroundAt() == 0x123456u; })) << std::hex << backgroundAt();

        ASSERT_TRUE(openChooser()) << "no colour dialog";
        // A colour unlike the current one is typed before Escape, so a cancel that still applied
        // the field would show as red.
        session->run("xdotool sleep 0.3 key alt+h ctrl+a type '#ff0000'");
        session->run("xdotool key Escape");
        // The dialog must be gone before the pixel is read, as it could cover the sampled point.
        // The pause after it gives an unwanted late repaint time to appear.
        ASSERT_TRUE(WaitUntil([&] { return session->windows().size() == 1; }));
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(backgroundAt(), 0x123456u);
    }

    // The pair is the screen's depth and the bit count expected in the title. They differ for the
    // second screen, where a depth of 24 is stored in 32 bits a pixel.
    class CaptureDepths : public CaptureDesktop,
                          public ::testing::WithParamInterface<std::pair<int, int>> { };

    TEST_P(CaptureDepths, TitleNamesTheScreensOwnDepthAndTheViewShowsThePixels)
    {
        const auto [depth, bits] = GetParam();
        startSession(depth);
        // Ends at 480 and 510, inside the pattern's 280 to 520 by 400 to 540, so the drag never
        // leaves the pattern.
        const ScreenRect area { 300, 420, 180, 90 };
        PatternWindow pattern(session->x(), { 280, 400, 240, 140 }, PatternRgb);
        startTracking(0);
        const ScreenShot before(session->x());
        drag(area.x, area.y, area.x + area.width, area.y + area.height);
        ASSERT_TRUE(waitForTitle(PictureTitle(area.width, area.height, bits))) << session->title();
        waitRestored();
        pattern.destroy();
        std::this_thread::sleep_for(400ms);
        const ScreenShot after(session->x());
        // A 16-bit picture holds 5 bits a channel; the screen's sixth green bit
        // is not kept.
        const std::uint32_t mask = depth == 16 ? 0xf8f8f8 : 0xffffff;
        EXPECT_TRUE(FindPicture(after, before, area, session->geometry(), mask));
    }

    INSTANTIATE_TEST_SUITE_P(
        Screens, CaptureDepths, ::testing::Values(std::pair { 16, 16 }, std::pair { 24, 32 }));

    // A real client program's window, started by the test and ended with it.
    class ClientProgram {
    public:
        ClientProgram(ZentakSession& session, const std::string& geometry)
            : m_session(session)
        {
            // The shell puts xterm in the background and prints its process id. Xterm's own output
            // is thrown away, so that number is all there is to parse.
            m_pid = std::atoi(
                session.run("xterm -geometry " + geometry + " -bg '#203040' >/dev/null 2>&1 & echo $!")
                    .c_str());
            WaitUntil([&] {
                const std::string out = session.run(
                    "xdotool search --onlyvisible --pid " + std::to_string(m_pid) + " 2>/dev/null");
                // Empty output parses as 0, which means no window yet, so polling goes on until an
                // id appears or the time is up.
                m_window = std::strtoul(out.c_str(), nullptr, 10);
                return m_window != 0;
            });
            // The window manager has framed it once the frame extents are set.
            WaitUntil([&] {
                // For a property that is not set, xprop prints a message without an equals sign,
                // so finding one means the value is there. Measuring earlier could give the window
                // without its frame.
                return session.run("xprop -id " + std::to_string(m_window) + " _NET_FRAME_EXTENTS").find("=")
                    != std::string::npos;
            });
            std::this_thread::sleep_for(300ms);
        }
        ~ClientProgram() { close(); }

        // Ends the program and waits until its window has left the screen.
        void close()
        {
            // A test may close the program early and the destructor calls this again. The cleared
            // process id makes the second call do nothing.
            if (m_pid <= 0)
                return;
            ::kill(m_pid, SIGTERM);
            m_pid = -1;
            // The search goes by class, then looks for this window's id in the result. Callers
            // rely on the window being off the screen before they take a screenshot.
            WaitUntil([&] {
                return m_session.run("xdotool search --onlyvisible --class xterm 2>/dev/null")
                           .find(std::to_string(m_window))
                    == std::string::npos;
            });
            std::this_thread::sleep_for(400ms);
        }

        unsigned long window() const { return m_window; }

        ScreenRect client() const
        {
            // A managed window's own x and y are relative to the frame around it. Translating its
            // origin to the root gives the screen position instead.
            Display* x = m_session.x();
            XWindowAttributes attributes;
            XGetWindowAttributes(x, m_window, &attributes);
            int left = 0, top = 0;
            Window child;
            XTranslateCoordinates(x, m_window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
            return { left, top, attributes.width, attributes.height };
        }

        // The window manager's frame around it: the root's child above it.
        ScreenRect frame() const
        {
            Display* x = m_session.x();
            Window window = m_window, root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            // Climbs from the client window until the parent is the root, which copes with any
            // number of nested frame windows. XQueryTree allocates the list of children on each
            // step, so it is freed although only the parent is used.
            for (;;) {
                XQueryTree(x, window, &root, &parent, &children, &count);
                if (children)
                    XFree(children);
                if (parent == root)
                    break;
                window = parent;
            }
            XWindowAttributes attributes;
            XGetWindowAttributes(x, window, &attributes);
            // X leaves the border out of a window's width and height, so it is added for both
            // sides: 320 with a border of 1 gives 322. The position needs no translation, because
            // this window's parent is the root.
            return { attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                attributes.height + 2 * attributes.border_width };
        }

    private:
        // Held by reference, so the session must outlive this object. The tests ensure that by
        // keeping it local while the session belongs to the fixture.
        ZentakSession& m_session;
        pid_t m_pid = -1;
        unsigned long m_window = 0;
    };

    class WindowCapture : public CaptureDesktop, public ::testing::WithParamInterface<int> { };

    TEST_P(WindowCapture, ClickedWindowIsTakenWholeOrItsClientArea)
    {
        // The parameter is written to the settings and also picks the expected rectangle: 1 for
        // the window with its frame, 0 for the client area alone.
        const int whole = GetParam();
        startSession(24, "[Base%20Settings]\nwindow=" + std::to_string(whole) + "\n");
        ClientProgram xterm(*session, "50x12+150+380");
        const ScreenRect expected = whole ? xterm.frame() : xterm.client();
        const ScreenRect client = xterm.client();
        startTracking(1);
        // Aims at the client's centre, which lies inside the window in both modes. The pointer
        // first stops 5 pixels short, so the tracking gets a second movement within the window,
        // with pauses for it to draw its frame.
        const int cx = client.x + client.width / 2, cy = client.y + client.height / 2;
        session->run("xdotool mousemove " + std::to_string(cx - 5) + " " + std::to_string(cy)
            + " sleep 0.2 mousemove " + std::to_string(cx) + " " + std::to_string(cy) + " sleep 0.3");
        // The screen as the user sees it when clicking: the window raised and
        // framed, the frame just outside what is taken.
        const ScreenShot before(session->x());
        session->run("xdotool click 1");
        ASSERT_TRUE(waitForTitle(PictureTitle(expected.width, expected.height, 32))) << session->title();
        waitRestored();
        // With xterm gone, only the view can supply the matching pixels in the next screenshot.
        xterm.close();
        const ScreenShot after(session->x());
        const bool shown = FindPicture(after, before, expected, session->geometry(), 0xffffff).has_value();
        if (!shown)
            after.savePng(::testing::TempDir() + "zentak-window-" + std::to_string(whole) + ".png");
        EXPECT_TRUE(shown) << "the view does not show the window's pixels exactly; screen saved in "
                           << ::testing::TempDir();
    }

    INSTANTIATE_TEST_SUITE_P(Areas, WindowCapture, ::testing::Values(1, 0));

    TEST_F(CaptureDesktop, TimerTakesTheActiveWindowAfterTheCountdown)
    {
        startSession(24, "[Base%20Settings]\ntime=1\n");
        ClientProgram xterm(*session, "40x10+300+500");
        const ScreenRect expected = xterm.frame();
        session->pressToolButton(2);
        ASSERT_TRUE(WaitUntil([&] { return session->isMinimized(); }));
        // The activation waits until the main window is minimised, so that step cannot take the
        // focus away from xterm again. The sync option holds the command until xterm is active.
        session->run("xdotool windowactivate --sync " + std::to_string(xterm.window()));
        // Either count is accepted because polling may miss the first one. The limit is 3 seconds,
        // shorter than the default, since the countdown itself is set to 1.
        ASSERT_TRUE(
            WaitUntil([&] { return session->title() == "1 秒前" || session->title() == "0 秒前"; }, 3000ms))
            << session->title();
        // Only the size is compared here. It equals xterm's framed rectangle, which tells its
        // window from the others on the screen.
        ASSERT_TRUE(waitForTitle(PictureTitle(expected.width, expected.height, 32))) << session->title();
        waitRestored();
    }

} // namespace
} // namespace zentak::view::testing
