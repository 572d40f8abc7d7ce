#pragma once

#include <cstdint>

#include "platform/DesktopWindows.h"

namespace zentak::capture {

// The part of `window` that a capture takes: its whole outer rectangle with
// the window manager's frame when the `window` setting is not 0, else its
// client area.
inline platform::Rect WindowArea(const platform::DesktopWindow& window, std::int32_t windowSetting)
{
    return windowSetting != 0 ? window.outer : window.client;
}

} // namespace zentak::capture
