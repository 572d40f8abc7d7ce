#include "platform/x11/X11DesktopWindows.h"

#include <algorithm>

#include <X11/Xatom.h>

#include "platform/x11/X11ErrorTrap.h"

namespace zentak::platform::x11 {

X11DesktopWindows::X11DesktopWindows(X11Connection& connection)
    : m_display(connection.display())
    , m_root(connection.root())
    , m_screen { 0, 0, DisplayWidth(m_display, connection.screen()),
        DisplayHeight(m_display, connection.screen()) }
    , m_wmState(XInternAtom(m_display, "WM_STATE", False))
    , m_netActiveWindow(XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False))
    , m_netFrameExtents(XInternAtom(m_display, "_NET_FRAME_EXTENTS", False))
    , m_netSupportingWmCheck(XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False))
{
}

std::optional<DesktopWindow> X11DesktopWindows::windowAt(Point position)
{
    if (!m_screen.contains(position))
        return std::nullopt;
    // Descend from the root through the mapped child that holds the point at
    // each level, down to the deepest window there.
    X11ErrorTrap trap(m_display);
    std::vector<Window> path;
    Window current = m_root;
    for (;;) {
        int x, y;
        Window child = 0;
        if (!XTranslateCoordinates(m_display, m_root, current, position.x, position.y, &x, &y, &child)
            || !child)
            break;
        path.push_back(child);
        current = child;
    }
    if (trap.failed())
        return std::nullopt;
    if (path.empty())
        return DesktopWindow { m_root, m_screen, m_screen };
    return describe(path);
}

std::optional<DesktopWindow> X11DesktopWindows::foregroundWindow()
{
    X11ErrorTrap trap(m_display);
    Window window = 0;
    if (const std::optional<Window> active = activeWindowProperty()) {
        // The window manager keeps the property; 0 there means nothing is active.
        window = *active;
    } else if (hasProperty(m_root, m_netSupportingWmCheck)) {
        // A window manager that keeps the property but has not set it yet
        // (openbox before its first window): nothing is active.
        return std::nullopt;
    } else {
        int revert;
        XGetInputFocus(m_display, &window, &revert);
        if (window == PointerRoot)
            window = 0;
    }
    if (!window || window == m_root)
        return std::nullopt;
    std::vector<Window> path = ancestry(window);
    if (path.empty() || trap.failed())
        return std::nullopt;
    // The input focus can rest on a child of the top-level window.
    path.resize(topLevelIndex(path).value_or(0) + 1);
    return describe(path);
}

void X11DesktopWindows::bringToTop(WindowId id)
{
    const auto window = static_cast<Window>(id);
    if (!window || window == m_root)
        return;
    X11ErrorTrap trap(m_display);
    const std::vector<Window> path = ancestry(window);
    if (path.empty())
        return;
    const Window topLevel = path[topLevelIndex(path).value_or(0)];
    if (window != topLevel)
        XRaiseWindow(m_display, window);
    // A window manager turns a raise of its client into a raise of the frame;
    // without one the top-level window is the root's child itself.
    XRaiseWindow(m_display, topLevel);
    if (hasProperty(m_root, m_netSupportingWmCheck)) {
        if (activeWindowProperty().value_or(0) != topLevel) {
            XEvent message {};
            message.xclient.type = ClientMessage;
            message.xclient.window = topLevel;
            message.xclient.message_type = m_netActiveWindow;
            message.xclient.format = 32;
            message.xclient.data.l[0] = 2; // asked for by the user, as a pager does
            message.xclient.data.l[1] = CurrentTime;
            XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
        }
    } else {
        XSetInputFocus(m_display, topLevel, RevertToParent, CurrentTime);
    }
    trap.failed();
}

std::vector<Window> X11DesktopWindows::ancestry(Window window)
{
    std::vector<Window> path;
    while (window && window != m_root) {
        path.push_back(window);
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        window = parent;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

std::optional<std::size_t> X11DesktopWindows::topLevelIndex(const std::vector<Window>& path)
{
    for (std::size_t i = 0; i < path.size(); ++i)
        if (hasProperty(path[i], m_wmState))
            return i;
    return std::nullopt;
}

Window X11DesktopWindows::managedWindowWithin(Window frame)
{
    // Breadth first: the program's window sits just below the frame, or a
    // level or two deeper in window managers that wrap it.
    std::vector<Window> level { frame };
    for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (Window window : level) {
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
                continue;
            for (unsigned i = 0; i < count; ++i) {
                if (hasProperty(children[i], m_wmState)) {
                    const Window found = children[i];
                    XFree(children);
                    return found;
                }
                next.push_back(children[i]);
            }
            if (children)
                XFree(children);
        }
        level = std::move(next);
    }
    return 0;
}

std::optional<DesktopWindow> X11DesktopWindows::describe(std::vector<Window> path)
{
    const Window outermost = path.front();
    const std::optional<std::size_t> topLevel = topLevelIndex(path);
    if (!topLevel) {
        // Over the window manager's decorations (title bar, borders): they
        // belong to the program's window inside the same frame.
        if (const Window client = managedWindowWithin(outermost))
            return describeTopLevel(client, outermost);
        // No window manager looks after this one: it is its own top level.
        if (path.size() == 1)
            return describeTopLevel(outermost, outermost);
    } else {
        // Toolkits such as Xt draw in a child window that fills the whole
        // top-level window (xlogo, xterm); such a child is the program's
        // window itself, not a control inside it.
        std::size_t last = path.size() - 1;
        while (last > *topLevel && fillsParent(path[last], path[last - 1]))
            --last;
        if (last == *topLevel)
            return describeTopLevel(path[*topLevel], outermost);
        path.resize(last + 1);
    }
    // A child window inside a program's window: that child alone.
    const Window deepest = path.back();
    const std::optional<Rect> outer = areaOf(deepest, true);
    const std::optional<Rect> client = areaOf(deepest, false);
    if (!outer || !client)
        return std::nullopt;
    return DesktopWindow { deepest, *outer, *client };
}

std::optional<DesktopWindow> X11DesktopWindows::describeTopLevel(Window topLevel, Window outermost)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, topLevel, &attributes) || attributes.map_state != IsViewable)
        return std::nullopt;
    const std::optional<Rect> client = areaOf(topLevel, false);
    if (!client)
        return std::nullopt;
    std::optional<Rect> outer;
    // The window manager's own account of its decorations, when it gives one,
    // leaves out any invisible margin (a shadow) that its frame window has.
    Atom type;
    int format;
    unsigned long count = 0, remaining;
    unsigned char* data = nullptr;
    if (topLevel != outermost
        && XGetWindowProperty(m_display, topLevel, m_netFrameExtents, 0, 4, False, XA_CARDINAL, &type,
               &format, &count, &remaining, &data)
            == Success
        && data && format == 32 && count == 4) {
        const long* extents = reinterpret_cast<const long*>(data); // left, right, top, bottom
        outer = Rect { client->left - static_cast<std::int32_t>(extents[0]),
            client->top - static_cast<std::int32_t>(extents[2]),
            client->right + static_cast<std::int32_t>(extents[1]),
            client->bottom + static_cast<std::int32_t>(extents[3]) };
    } else {
        outer = areaOf(outermost, true);
    }
    if (data)
        XFree(data);
    if (!outer)
        return std::nullopt;
    return DesktopWindow { topLevel, *outer, *client };
}

bool X11DesktopWindows::fillsParent(Window child, Window parent)
{
    const std::optional<Rect> childArea = areaOf(child, true);
    return childArea && childArea == areaOf(parent, false);
}

std::optional<Rect> X11DesktopWindows::areaOf(Window window, bool withBorder)
{
    XWindowAttributes attributes;
    int x, y;
    Window child;
    if (!XGetWindowAttributes(m_display, window, &attributes)
        || !XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child))
        return std::nullopt;
    const int border = withBorder ? attributes.border_width : 0;
    return Rect { x - border, y - border, x + attributes.width + border, y + attributes.height + border };
}

std::optional<Window> X11DesktopWindows::activeWindowProperty()
{
    Atom type;
    int format;
    unsigned long count = 0, remaining;
    unsigned char* data = nullptr;
    std::optional<Window> active;
    if (XGetWindowProperty(m_display, m_root, m_netActiveWindow, 0, 1, False, XA_WINDOW, &type, &format,
            &count, &remaining, &data)
            == Success
        && type == XA_WINDOW && format == 32) {
        active = count == 1 ? static_cast<Window>(*reinterpret_cast<const long*>(data)) : Window { 0 };
    }
    if (data)
        XFree(data);
    return active;
}

bool X11DesktopWindows::hasProperty(Window window, Atom property)
{
    int count = 0;
    Atom* properties = XListProperties(m_display, window, &count);
    const bool found
        = properties && std::find(properties, properties + count, property) != properties + count;
    if (properties)
        XFree(properties);
    return found;
}

} // namespace zentak::platform::x11
