#pragma once

#include <X11/Xlib.h>

namespace zentak::platform::x11 {

// While it lives, X protocol errors on `display` are recorded instead of
// reaching Xlib's default handler, which would end the process. Windows of
// other programs can vanish between two requests and a remote server can
// refuse shared memory; both must fail one call, not the program.
// Traps nest; errors on other connections go on to the handler that was
// installed before.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits until the server has answered every request sent so far and
    // tells whether any of them failed since the trap was set.
    bool failed();
    // The error code of the first failure, 0 when there was none. Call
    // failed() first to include requests still in flight.
    int errorCode() const { return m_errorCode; }

private:
    static int handleError(Display* display, XErrorEvent* event);
    void waitForAnswers();

    Display* m_display;
    X11ErrorTrap* m_outer;
    unsigned long m_firstRequest;
    XErrorHandler m_previousHandler;
    int m_errorCode = 0;
};

} // namespace zentak::platform::x11
