#include "support/VirtualDisplay.h"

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
    std::string name;
    {
        VirtualDisplay::Options options;
        options.windowManager = false;
        VirtualDisplay display(options);
        ASSERT_TRUE(display.running());
        name = display.name();
    }
    int status = 0;
    runCommand("xdpyinfo >/dev/null 2>&1", name, &status);
    EXPECT_NE(status, 0);
}
