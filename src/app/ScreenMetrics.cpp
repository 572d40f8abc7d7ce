/*
 * Narrows the desktop's size and frame to 16-bit metrics, holding out-of-range values at 0 or
 * 65535 instead of letting them wrap.
 */
#include "app/ScreenMetrics.h"

#include <algorithm>
#include <limits>

namespace zentak::app {
namespace {

    std::uint16_t Clamp16(int value)
    {
        return static_cast<std::uint16_t>(
            std::clamp(value, 0, int { std::numeric_limits<std::uint16_t>::max() }));
    }

} // namespace

ScreenMetrics MakeScreenMetrics(const platform::DesktopGeometry& desktop)
{
    ScreenMetrics metrics;
    metrics.cxScreen = Clamp16(desktop.screenWidth);
    metrics.cyScreen = Clamp16(desktop.screenHeight);
    if (desktop.frame) {
        const platform::FrameExtents& frame = *desktop.frame;
        // Halving drops an odd pixel: left 1 and right 2 give d = 1, so the caption loses 2, not
        // 3.
        const int d = std::max(0, frame.left + frame.right) / 2;
        metrics.cxDlgFrame = Clamp16(d);
        metrics.cyCaption = Clamp16(frame.top + frame.bottom - 2 * d);
    }
    return metrics;
}

} // namespace zentak::app
