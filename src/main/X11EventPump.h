#pragma once

#include <QObject>

class QSocketNotifier;

namespace zentak::platform::x11 {
class X11PointerTracker;
}

namespace zentak {

// Feeds the pointer tracker's X connection from Qt's event loop: whenever
// the connection has something to read, and before the loop sleeps, since
// other work on the same connection may already have read events into
// Xlib's queue, where no socket notification announces them.
class X11EventPump final : public QObject {
    Q_OBJECT
public:
    explicit X11EventPump(platform::x11::X11PointerTracker& tracker);
    ~X11EventPump() override;

private:
    void pump();

    platform::x11::X11PointerTracker& m_tracker;
    QSocketNotifier* m_notifier;
};

} // namespace zentak
