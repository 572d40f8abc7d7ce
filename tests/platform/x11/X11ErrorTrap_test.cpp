// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ErrorTrap.h"
#include "support/VirtualDisplay.h"

namespace zentak::platform::x11 {
namespace {

    int g_errorsSeenOutside = 0;

    int countError(Display*, XErrorEvent*)
    {
        ++g_errorsSeenOutside;
        return 0;
    }

    constexpr Window kNoSuchWindow = 0x7ffffff0;

    TEST(X11ErrorTrap, TakesTheErrorsOfItsOwnRequestsOnly)
    {
        testing::VirtualDisplay::Options options;
        options.width = 64;
        options.height = 64;
        options.windowManager = false;
        testing::VirtualDisplay server(options);
        X11Connection connection(server.name());
        Display* display = connection.display();
        XErrorHandler previous = XSetErrorHandler(countError);
        g_errorsSeenOutside = 0;

        XMapWindow(display, kNoSuchWindow); // made before any trap: not the trap's
        {
            X11ErrorTrap outer(display);
            EXPECT_FALSE(outer.failed());
            EXPECT_EQ(g_errorsSeenOutside, 1);
            {
                X11ErrorTrap inner(display);
                XUnmapWindow(display, kNoSuchWindow);
                EXPECT_TRUE(inner.failed());
                EXPECT_EQ(inner.errorCode(), BadWindow);
            }
            EXPECT_FALSE(outer.failed()) << "the inner trap's error reached the outer one";
            XRaiseWindow(display, kNoSuchWindow);
            // Left unchecked: the trap still waits for the answer before it goes.
        }
        EXPECT_EQ(g_errorsSeenOutside, 1);
        XMapWindow(display, kNoSuchWindow);
        XSync(display, False);
        EXPECT_EQ(g_errorsSeenOutside, 2) << "the handler before the traps is back";
        XSetErrorHandler(previous);
    }

} // namespace
} // namespace zentak::platform::x11
