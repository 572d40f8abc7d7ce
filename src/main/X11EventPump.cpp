/*
 * Funnels two event-loop signals, a readable socket and the dispatcher about to block, into one
 * drain of the tracker's pending events.
 */
#include "X11EventPump.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QThread>

#include "platform/x11/X11PointerTracker.h"

namespace zentak {

X11EventPump::X11EventPump(platform::x11::X11PointerTracker& tracker)
    : m_tracker(tracker)
    , m_notifier(new QSocketNotifier(tracker.fileDescriptor(), QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &X11EventPump::pump);
    // Null until the thread has an event dispatcher, so construct this after QApplication or only
    // the socket notifier pumps.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &X11EventPump::pump);
}

X11EventPump::~X11EventPump() = default;

void X11EventPump::pump() { m_tracker.processPendingEvents(); }

} // namespace zentak
