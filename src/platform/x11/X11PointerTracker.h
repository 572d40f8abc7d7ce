#pragma once

#include <X11/Xlib.h>

#include "platform/PointerTracker.h"
#include "platform/x11/X11Connection.h"

namespace zentak::platform::x11 {

// Tracks the pointer with an active pointer grab on the root window: while
// it lasts every move and click anywhere on the screen comes to us, reported
// in root coordinates, whatever window lies under the pointer.
//
// Events arrive on the connection; the program's event loop watches
// fileDescriptor() (a QSocketNotifier, or poll() in tests) and calls
// processPendingEvents(), which also handles events that other work on the
// same connection has already read into Xlib's queue.
class X11PointerTracker final : public PointerTracker {
public:
    explicit X11PointerTracker(X11Connection& connection);
    ~X11PointerTracker() override;
    X11PointerTracker(const X11PointerTracker&) = delete;
    X11PointerTracker& operator=(const X11PointerTracker&) = delete;

    bool startTracking(const CursorImage& cursor, PointerListener& listener) override;
    void stopTracking() override;
    bool isTracking() const override { return m_listener != nullptr; }

    int fileDescriptor() const;
    // Dispatches every queued event to the listener. Events that arrive when
    // no tracking is under way are dropped. Should a listener throw, the
    // pointer is given back before the exception goes on.
    void processPendingEvents();

private:
    void dispatch(const XEvent& event);
    Cursor makeCursor(const CursorImage& image);
    void releaseCursor();

    Display* m_display;
    Window m_root;
    Cursor m_cursor = 0;
    PointerListener* m_listener = nullptr;
};

} // namespace zentak::platform::x11
