#pragma once

#include <cstdint>
#include <optional>

#include "platform/Geometry.h"

namespace zentak::platform {

// Identifies a window of any program on the desktop; 0 is no window.
using WindowId = std::uint64_t;

// A window as the capture sees it. For a top-level window `id` is the
// program's own window, `outer` its whole area with the window manager's
// frame and decorations and `client` the area the program draws in. For a
// child window inside a program's window (a button, say) both rectangles are
// that child's, `outer` with its border. Screen coordinates.
struct DesktopWindow {
    WindowId id = 0;
    Rect outer;
    Rect client;
    bool operator==(const DesktopWindow&) const = default;
};

// The other programs' windows: which one lies under a point, which one is
// active, and raising one.
class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;

    // The window at `position`: the deepest one there, a child window
    // inside a program's window included. Over the bare desktop, the desktop
    // itself, both rectangles the whole screen.
    virtual std::optional<DesktopWindow> windowAt(Point position) = 0;
    // The active top-level window, or none.
    virtual std::optional<DesktopWindow> foregroundWindow() = 0;
    // Puts the window on top of the others and makes its top-level window
    // the active one.
    virtual void bringToTop(WindowId window) = 0;
};

} // namespace zentak::platform
