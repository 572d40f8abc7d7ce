#include "platform/x11/X11DesktopMetrics.h"

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include "platform/x11/X11ErrorTrap.h"

namespace zentak::platform::x11 {
namespace {

    // The main window's decoration request: title, border, system menu and
    // minimise box; move, minimise and close; no maximise box (Motif hints).
    constexpr long kMotifFlags = 0x3; // functions and decorations given
    constexpr long kMotifFunctions = 0x2e; // resize, move, minimise, close
    constexpr long kMotifDecorations = 0x3e; // border, resize handle, title, menu, minimise
    constexpr int kProbeSize = 100;
    constexpr std::chrono::milliseconds kRequestInterval(100);

    std::optional<Window> WindowProperty(Display* display, Window window, Atom property)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::optional<Window> result;
        if (XGetWindowProperty(
                display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &remaining, &data)
                == Success
            && type == XA_WINDOW && format == 32 && count == 1)
            result = static_cast<Window>(reinterpret_cast<unsigned long*>(data)[0]);
        if (data)
            XFree(data);
        return result;
    }

    std::optional<FrameExtents> ReadExtents(Display* display, Window window, Atom property)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::optional<FrameExtents> result;
        if (XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                &remaining, &data)
                == Success
            && type == XA_CARDINAL && format == 32 && count == 4) {
            const long* values = reinterpret_cast<long*>(data);
            result = FrameExtents { static_cast<int>(values[0]), static_cast<int>(values[1]),
                static_cast<int>(values[2]), static_cast<int>(values[3]) };
        }
        if (data)
            XFree(data);
        return result;
    }

} // namespace

X11DesktopMetrics::X11DesktopMetrics(X11Connection& connection, std::chrono::milliseconds answerTimeout)
    : m_connection(connection)
    , m_answerTimeout(answerTimeout)
{
}

DesktopGeometry X11DesktopMetrics::read()
{
    DesktopGeometry geometry;
    if (!m_connection.isOpen())
        return geometry;
    Display* display = m_connection.display();
    geometry.screenWidth = DisplayWidth(display, m_connection.screen());
    geometry.screenHeight = DisplayHeight(display, m_connection.screen());
    if (windowManagerRuns())
        geometry.frame = askFrameExtents();
    return geometry;
}

bool X11DesktopMetrics::windowManagerRuns()
{
    // A window manager that follows the desktop conventions names a window
    // of its own on the root window. The name alone counts while that
    // window exists: a window manager that is just starting may not have
    // finished labelling it yet, and one that has gone took it along.
    Display* display = m_connection.display();
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    X11ErrorTrap trap(display);
    const std::optional<Window> wmWindow = WindowProperty(display, m_connection.root(), check);
    if (!wmWindow)
        return false;
    XWindowAttributes attributes;
    const bool exists = XGetWindowAttributes(display, *wmWindow, &attributes) != 0;
    return !trap.failed() && exists;
}

std::optional<FrameExtents> X11DesktopMetrics::askFrameExtents()
{
    Display* display = m_connection.display();
    const Window root = m_connection.root();
    const Atom extentsAtom = XInternAtom(display, "_NET_FRAME_EXTENTS", False);

    XSetWindowAttributes attributes {};
    attributes.event_mask = PropertyChangeMask;
    const Window probe = XCreateWindow(display, root, 0, 0, kProbeSize, kProbeSize, 0, CopyFromParent,
        InputOutput, CopyFromParent, CWEventMask, &attributes);

    XSizeHints* sizeHints = XAllocSizeHints();
    sizeHints->flags = PMinSize | PMaxSize;
    sizeHints->min_width = sizeHints->max_width = kProbeSize;
    sizeHints->min_height = sizeHints->max_height = kProbeSize;
    XSetWMNormalHints(display, probe, sizeHints);
    XFree(sizeHints);

    const long motif[5] = { kMotifFlags, kMotifFunctions, kMotifDecorations, 0, 0 };
    const Atom motifAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, probe, motifAtom, motifAtom, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(motif), 5);
    const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom normalAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(display, probe, typeAtom, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&normalAtom), 1);

    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;

    // Wait for the answer: the window manager sets the property on the
    // probe. A window manager that is still starting up may drop the
    // request, so it is repeated until the answer comes or time runs out.
    std::optional<FrameExtents> extents;
    const auto deadline = std::chrono::steady_clock::now() + m_answerTimeout;
    auto nextRequest = std::chrono::steady_clock::now();
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextRequest) {
            XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
            XFlush(display);
            nextRequest = now + kRequestInterval;
        }
        XEvent event;
        while (!extents && XCheckTypedWindowEvent(display, probe, PropertyNotify, &event))
            if (event.xproperty.atom == extentsAtom)
                extents = ReadExtents(display, probe, extentsAtom);
        if (extents || now >= deadline)
            break;
        const auto wait = std::min(deadline, nextRequest) - now;
        pollfd descriptor { ConnectionNumber(display), POLLIN, 0 };
        poll(&descriptor, 1,
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) + 1);
        XEventsQueued(display, QueuedAfterReading);
    }
    XDestroyWindow(display, probe);
    XFlush(display);
    return extents;
}

} // namespace zentak::platform::x11
