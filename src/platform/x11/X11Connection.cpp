/*
 * Opens the display on construction and closes it on destruction; if opening fails, the display
 * stays null, root() gives None and nothing is closed.
 */
#include "platform/x11/X11Connection.h"

namespace zentak::platform::x11 {

X11Connection::X11Connection(const std::string& displayName)
    : m_display(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()))
{
    if (m_display)
        m_screen = DefaultScreen(m_display);
}

X11Connection::~X11Connection()
{
    if (m_display)
        XCloseDisplay(m_display);
}

Window X11Connection::root() const { return m_display ? RootWindow(m_display, m_screen) : None; }

} // namespace zentak::platform::x11
