#include "support/VirtualDisplay.h"

#include <cerrno>
#include <csignal>

#include <gtest/gtest.h>

using zentak::testing::runCommand;
using zentak::testing::VirtualDisplay;

// The desktop tests stand on this fixture: a server of the asked depth and
// size, with a window manager that announces itself.
TEST(VirtualDisplayTest, StartsServerOfTheAskedGeometryWithWindowManager)
{
    VirtualDisplay::Options options;
    options.width = 800;
    options.height = 600;
    options.depth = 16;
    VirtualDisplay display(options);
    ASSERT_TRUE(display.running());
    int status = 0;
    std::string info = runCommand("xdpyinfo", display.name(), &status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(info.find("dimensions:    800x600 pixels"), std::string::npos) << info;
    EXPECT_NE(info.find("depth of root window:    16 planes"), std::string::npos);
    std::string wm = runCommand("xprop -root _NET_SUPPORTING_WM_CHECK", display.name(), &status);
    EXPECT_NE(wm.find("window id"), std::string::npos);
}

TEST(VirtualDisplayTest, ServerEndsWithTheObject)
{
    pid_t server = -1;
    {
        VirtualDisplay::Options options;
        options.windowManager = false;
        VirtualDisplay display(options);
        ASSERT_TRUE(display.running());
        server = display.serverPid();
    }
    // The display number may already serve another test's server, so the
    // process itself is what must be gone.
    EXPECT_EQ(kill(server, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}
