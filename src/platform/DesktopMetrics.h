#pragma once

#include <optional>

namespace zentak::platform {

// What the window manager adds around a top-level window's client area, in
// pixels, as it reports it for a window like the main window.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

struct DesktopGeometry {
    int screenWidth = 0;
    int screenHeight = 0;
    // None when no window manager frames windows.
    std::optional<FrameExtents> frame;
};

// Reads the screen's size and the window manager's frame.
class DesktopMetrics {
public:
    virtual ~DesktopMetrics() = default;
    virtual DesktopGeometry read() = 0;
};

} // namespace zentak::platform
