#pragma once

#include <optional>
#include <vector>

#include <X11/Xlib.h>

#include "platform/DesktopWindows.h"
#include "platform/x11/X11Connection.h"

namespace zentak::platform::x11 {

// The desktop's windows as X and the window manager arrange them. A program's
// top-level window is the one carrying WM_STATE (set by the window manager
// on the windows it manages); the window manager reparents it into a frame,
// a child of the root window that also holds the title bar and borders.
// Without a window manager the root's child is the top-level window itself.
class X11DesktopWindows final : public DesktopWindows {
public:
    explicit X11DesktopWindows(X11Connection& connection);

    std::optional<DesktopWindow> windowAt(Point position) override;
    std::optional<DesktopWindow> foregroundWindow() override;
    void bringToTop(WindowId window) override;

private:
    // The windows from the root's child down to `window`, outermost first;
    // empty when `window` is the root or no longer exists.
    std::vector<Window> ancestry(Window window);
    // Index in `path` (outermost first) of the window that the window
    // manager looks after, if any.
    std::optional<std::size_t> topLevelIndex(const std::vector<Window>& path);
    // The managed window inside a window manager's frame, or 0.
    Window managedWindowWithin(Window frame);
    std::optional<DesktopWindow> describe(std::vector<Window> path);
    bool fillsParent(Window child, Window parent);
    std::optional<DesktopWindow> describeTopLevel(Window topLevel, Window outermost);
    std::optional<Rect> areaOf(Window window, bool withBorder);
    std::optional<Window> activeWindowProperty();
    bool hasProperty(Window window, Atom property);

    Display* m_display;
    Window m_root;
    Rect m_screen;
    Atom m_wmState;
    Atom m_netActiveWindow;
    Atom m_netFrameExtents;
    Atom m_netSupportingWmCheck;
};

} // namespace zentak::platform::x11
