#include "capture/ClipToScreen.h"

#include <gtest/gtest.h>

namespace zentak::capture {
namespace {

    using platform::Rect;

    TEST(ClipToScreen, ClipsEachEdgeOnItsOwn)
    {
        const app::ScreenMetrics screen { 1280, 1024, 1, 23 };
        struct Case {
            Rect in, out;
        };
        for (const Case& c : {
                 Case { { 10, 20, 110, 70 }, { 10, 20, 110, 70 } }, // on the screen
                 Case { { 0, 0, 1280, 1024 }, { 0, 0, 1280, 1024 } }, // the whole screen
                 Case { { -30, -5, 100, 50 }, { 0, 0, 100, 50 } }, // past the top left
                 Case { { 1200, 1000, 1400, 1100 }, { 1200, 1000, 1280, 1024 } }, // past the bottom right
                 Case { { -100, -100, -100, -100 }, { 0, 0, -100, -100 } }, // wholly off: comes out inverted
                 Case { { 1300, 10, 1400, 20 }, { 1300, 10, 1280, 20 } },
             }) {
            Rect rect = c.in;
            ClipToScreen(rect, screen);
            EXPECT_EQ(rect, c.out) << c.in.left << "," << c.in.top << "," << c.in.right << "," << c.in.bottom;
        }
    }

} // namespace
} // namespace zentak::capture
