#pragma once

#include <cstdint>

#include "platform/DesktopMetrics.h"

namespace zentak::app {

// The screen's size and the main window's frame, read once at start-up and
// kept as unsigned 16-bit numbers: later changes of the display are not seen.
struct ScreenMetrics {
    std::uint16_t cxScreen = 0;
    std::uint16_t cyScreen = 0;
    std::uint16_t cxDlgFrame = 0; // d: one frame border's width
    std::uint16_t cyCaption = 0; // the caption's height

    friend bool operator==(const ScreenMetrics&, const ScreenMetrics&) = default;
};

// Derives d and the caption height from the window manager's frame so that
// a window of width w + 2d and height caption + 2d + h has a client area of
// exactly w x h:
//   2d = left + right, so d = (left + right) / 2;
//   caption + 2d = top + bottom, so caption = top + bottom - 2d.
// The caption height thus absorbs an unequal top and bottom (openbox: top 20,
// bottom 5 give caption 23 with d = 1). Without a window manager there is no
// frame: d and the caption height are 0 and the window is its client area.
ScreenMetrics MakeScreenMetrics(const platform::DesktopGeometry& desktop);

} // namespace zentak::app
