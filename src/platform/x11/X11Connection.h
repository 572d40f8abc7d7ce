#pragma once

#include <string>

#include <X11/Xlib.h>

namespace zentak::platform::x11 {

// One connection to an X server, closed with the object. Every X11 adapter
// takes the connection it works on, so the program opens one and the tests
// open one per virtual display.
class X11Connection {
public:
    // Connects to `displayName`, or to $DISPLAY when it is empty.
    explicit X11Connection(const std::string& displayName = {});
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    Display* display() const { return m_display; }
    int screen() const { return m_screen; }
    Window root() const;

private:
    Display* m_display = nullptr;
    int m_screen = 0;
};

} // namespace zentak::platform::x11
