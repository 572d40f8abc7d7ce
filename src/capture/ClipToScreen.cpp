/*
 * Trims a capture rectangle to the screen: with cxScreen at 1920, a left of -8 becomes 0 and a
 * right of 1928 becomes 1920.
 */
#include "capture/ClipToScreen.h"

#include <algorithm>

namespace zentak::capture {

void ClipToScreen(platform::Rect& rect, const app::ScreenMetrics& metrics)
{
    rect.left = std::max<std::int32_t>(rect.left, 0);
    rect.top = std::max<std::int32_t>(rect.top, 0);
    rect.right = std::min<std::int32_t>(rect.right, metrics.cxScreen);
    rect.bottom = std::min<std::int32_t>(rect.bottom, metrics.cyScreen);
}

} // namespace zentak::capture
