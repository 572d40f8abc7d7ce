// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "platform/x11/X11DesktopWindows.h"
#include "platform/x11/X11TestSupport.h"
#include "support/VirtualDisplay.h"

namespace zentak::platform {

// GoogleTest finds PrintTo through the namespace of its argument, which is why it stands outside
// the unnamed namespace that holds the tests.
void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// Shows both areas when a comparison of whole windows fails, so that a wrong frame can be told
// from a wrong client area.
void PrintTo(const DesktopWindow& w, std::ostream* out)
{
    *out << "window " << w.id << " outer ";
    PrintTo(w.outer, out);
    *out << " client ";
    PrintTo(w.client, out);
}

namespace x11 {
    namespace {

        using testing::ClientProgram;
        using testing::runCommand;
        using testing::VirtualDisplay;
        using testing::waitUntil;

        // The expected desktop area and the first column off the screen are both worked out from
        // these.
        constexpr int kWidth = 640;
        constexpr int kHeight = 480;

        VirtualDisplay::Options desktop(bool windowManager)
        {
            VirtualDisplay::Options options;
            options.width = kWidth;
            options.height = kHeight;
            options.windowManager = windowManager;
            return options;
        }

        // What xwininfo, a reader of our own, says of a window: its area with the
        // border and without.
        struct WindowInfo {
            Rect outer;
            Rect inner;
        };

        WindowInfo xwininfo(const std::string& display, Window window)
        {
            // The window id goes out in decimal, and the command runs against the test's own
            // display.
            std::istringstream out(runCommand("xwininfo -id " + std::to_string(window), display));
            int x = 0, y = 0, width = 0, height = 0, border = 0;
            // Each line is tried against all five keys; a key that appears nowhere leaves its
            // number at 0.
            for (std::string line; std::getline(out, line);) {
                // The number is read right after the key: stoi skips the blanks and stops at the
                // first character that is no digit. The search respects case, so "Width:" does not
                // match the line with "Border width:".
                const auto value = [&](const char* key, int& into) {
                    const auto at = line.find(key);
                    if (at != std::string::npos)
                        into = std::stoi(line.substr(at + std::strlen(key)));
                };
                value("Absolute upper-left X:", x);
                value("Absolute upper-left Y:", y);
                value("Width:", width);
                value("Height:", height);
                value("Border width:", border);
            }
            // The corner xwininfo reports is that of the border, while width and height leave the
            // border out. A window at 30, 40 of 100 x 80 with a border of 2 gives the outer area
            // 30, 40, 134, 124 and the inner area 32, 42, 132, 122.
            return { { x, y, x + width + 2 * border, y + height + 2 * border },
                { x + border, y + border, x + border + width, y + border + height } };
        }

        // left, right, top, bottom as the window manager announces them.
        Rect frameExtents(const std::string& display, Window window)
        {
            const std::string out
                = runCommand("xprop -id " + std::to_string(window) + " _NET_FRAME_EXTENTS", display);
            Rect extents;
            // The property lists left, right, top, bottom, an order unlike that of Rect's corners,
            // so the fields are passed in the property's order. "= 1, 1, 20, 1" gives a top of 20
            // and 1 for the other sides. The Rect only carries four widths here; it is no area on
            // the screen.
            std::sscanf(out.c_str() + out.find('=') + 1, "%d, %d, %d, %d", &extents.left, &extents.right,
                &extents.top, &extents.bottom);
            return extents;
        }

        // A server with a window manager, fresh for each test. The members depend on one another
        // from top to bottom: the connection needs the server's name, the other two need the
        // connection. Destruction runs the other way, so the server goes last.
        class X11DesktopWindowsTest : public ::testing::Test {
        protected:
            VirtualDisplay server { desktop(true) };
            X11Connection connection { server.name() };
            X11DesktopWindows windows { connection };
            Display* display = connection.display();
        };

        // One program to start, with the class its window is known by; the class also names the
        // test case.
        struct Program {
            const char* command;
            const char* windowClass;
        };

        class TopLevelWindow : public X11DesktopWindowsTest,
                               public ::testing::WithParamInterface<Program> { };

        // xlogo and xterm draw in a child window that fills their top-level window.
        TEST_P(TopLevelWindow, HasItsFrameAsOuterAndItsClientAreaAsClient)
        {
            ClientProgram program(display, GetParam().command, GetParam().windowClass);
            ASSERT_TRUE(program.window());
            const WindowInfo info = xwininfo(server.name(), program.window());
            const Rect extents = frameExtents(server.name(), program.window());
            ASSERT_GT(extents.top, 0) << "openbox gives its windows a title bar";
            // The expected frame comes from two outside tools: the client area from xwininfo,
            // grown by the extents from xprop. A client area of 101, 140, 301, 290 with extents 1,
            // 1, 20, 1 would give the frame 100, 120, 302, 291.
            const Rect frame { info.inner.left - extents.left, info.inner.top - extents.top,
                info.inner.right + extents.right, info.inner.bottom + extents.bottom };
            const DesktopWindow expected { program.window(), frame, info.inner };

            const Point overClient { info.inner.left + info.inner.width() / 2,
                info.inner.top + info.inner.height() / 2 };
            // Halfway down the title bar, above the client area, so only the frame can be hit.
            const Point overTitleBar { frame.left + 60, frame.top + extents.top / 2 };
            // The bottom edge is exclusive, so the last row that belongs to the frame is one less.
            const Point overBottomBorder { frame.left + 60, frame.bottom - 1 };
            // Wherever the pointer is on the window, the answer has to be the same: the program's
            // own window id with the full frame, and neither the child window nor the window
            // manager's frame.
            for (Point p : { overClient, overTitleBar, overBottomBorder }) {
                SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
                EXPECT_EQ(windows.windowAt(p), expected);
            }
            // Openbox activates a new window in its own time, so the foreground window is asked
            // for until it matches.
            EXPECT_TRUE(
                testing::waitForWindowManager([&] { return windows.foregroundWindow() == expected; }));
        }

        INSTANTIATE_TEST_SUITE_P(RealPrograms, TopLevelWindow,
            ::testing::Values(Program { "xlogo -geometry 200x150+100+120", "XLogo" },
                Program { "xterm -geometry 40x10+90+110", "XTerm" }),
            [](const ::testing::TestParamInfo<Program>& info) {
                // GoogleTest accepts only letters, digits and underscores in these names, and both
                // classes keep to that.
                return std::string(info.param.windowClass);
            });

        TEST_F(X11DesktopWindowsTest, ChildWindowOfAProgramIsTakenAlone)
        {
            ClientProgram xcalc(display, "xcalc -geometry +50+40", "XCalc");
            ASSERT_TRUE(xcalc.window());
            // A button: a leaf of xcalc's window tree, as X itself lists it.
            Window button = xcalc.window();
            // Goes down one level at a time through the middle child until a window has no
            // children. With count above 0, count / 2 is a valid index: 1 child gives index 0, 5
            // give index 2.
            for (;;) {
                Window root, parent, *children = nullptr;
                unsigned count = 0;
                XQueryTree(display, button, &root, &parent, &children, &count);
                if (count == 0)
                    break;
                // The id has to be read before the list is freed, as the list belongs to the
                // caller once XQueryTree returns it.
                button = children[count / 2];
                XFree(children);
            }
            // If xcalc had no children the loop would end at once, and the test would only look at
            // a top-level window again.
            ASSERT_NE(button, xcalc.window());
            const WindowInfo info = xwininfo(server.name(), button);
            const WindowInfo whole = xwininfo(server.name(), xcalc.window());
            // The button has to be smaller than the program's window; a child that fills its
            // top-level window is expected to be reported as that window, as the test above shows.
            ASSERT_LT(info.outer.width(), whole.inner.width());

            const std::optional<DesktopWindow> found = windows.windowAt(
                { (info.inner.left + info.inner.right) / 2, (info.inner.top + info.inner.bottom) / 2 });
            ASSERT_TRUE(found);
            EXPECT_EQ(found->id, button);
            EXPECT_EQ(found->outer, info.outer);
            EXPECT_EQ(found->client, info.inner);
        }

        TEST_F(X11DesktopWindowsTest, BareDesktopIsTheWholeScreenAndOffTheScreenIsNothing)
        {
            const Rect screen { 0, 0, kWidth, kHeight };
            // The root window has neither frame nor border, so outer and client are both the whole
            // screen.
            EXPECT_EQ(windows.windowAt({ 300, 200 }), (DesktopWindow { connection.root(), screen, screen }));
            EXPECT_EQ(windows.windowAt({ -1, 5 }), std::nullopt);
            // Columns run from 0 to 639, so 640 is the first one off the screen.
            EXPECT_EQ(windows.windowAt({ kWidth, 5 }), std::nullopt);
            EXPECT_EQ(windows.foregroundWindow(), std::nullopt) << "nothing is active on an empty desktop";
        }

        TEST_F(X11DesktopWindowsTest, BringsAWindowToTopAndMakesItActive)
        {
            ClientProgram below(display, "xlogo -name below -geometry 200x150+100+100", "below");
            ClientProgram above(display, "xlogo -name above -geometry 200x150+180+160", "above");
            ASSERT_TRUE(below.window() && above.window());
            ASSERT_NE(below.window(), above.window());
            // The two logos ask for x 100 to 300, y 100 to 250 and for x 180 to 380, y 160 to 310;
            // this point is in both.
            const Point overlap { 250, 230 };
            // The upper window has to be on top and active first, or the change checked below
            // could not be put down to bringToTop.
            ASSERT_TRUE(testing::waitForWindowManager([&] {
                const auto at = windows.windowAt(overlap);
                const auto active = windows.foregroundWindow();
                return at && at->id == above.window() && active && active->id == above.window();
            }));

            windows.bringToTop(below.window());
            // Stacking and activation are both waited for, because the window manager may carry
            // out one before the other.
            EXPECT_TRUE(testing::waitForWindowManager([&] {
                const auto at = windows.windowAt(overlap);
                const auto active = windows.foregroundWindow();
                return at && at->id == below.window() && active && active->id == below.window();
            }));

            // A window that has gone is no error.
            const Window gone = XCreateSimpleWindow(display, connection.root(), 0, 0, 10, 10, 0, 0, 0);
            // The id now names no window, so requests on it draw a BadWindow error. Xlib's default
            // handler would end the process; the query after bringToTop shows that the connection
            // still works.
            XDestroyWindow(display, gone);
            windows.bringToTop(gone);
            EXPECT_TRUE(windows.windowAt(overlap));
        }

        // Stands apart from the fixture, whose server always runs a window manager.
        TEST(X11DesktopWindowsWithoutWindowManager, TakesTheInputFocusAsTheForegroundWindow)
        {
            VirtualDisplay server(desktop(false));
            X11Connection connection(server.name());
            X11DesktopWindows windows(connection);
            Display* display = connection.display();
            const Window window = XCreateSimpleWindow(display, connection.root(), 30, 40, 100, 80, 2, 0, 0);
            XMapWindow(display, window);
            XSync(display, False);
            // X refuses the input focus to a window that is not viewable, so the test must not go
            // on before it is mapped.
            ASSERT_TRUE(testing::waitForWindowManager([&] { return testing::isViewable(display, window); }));

            // With the focus on PointerRoot no particular window has it, so there is no foreground
            // window to report.
            XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
            XSync(display, False);
            EXPECT_EQ(windows.foregroundWindow(), std::nullopt);

            windows.bringToTop(window);
            // The border of 2 lies around the 100 x 80 inside: 30 + 100 + 2 * 2 = 134 and 40 + 80
            // + 2 * 2 = 124, with the client area starting at 32, 42.
            const DesktopWindow expected { window, { 30, 40, 134, 124 }, { 32, 42, 132, 122 } };
            EXPECT_EQ(windows.foregroundWindow(), expected);
            EXPECT_EQ(windows.windowAt({ 31, 41 }), expected) << "on its border";
        }

    } // namespace
} // namespace x11
} // namespace zentak::platform
