/*
 * Passes each timeout of a Qt timer to the current listener, if there is one.
 */
#include "platform/qt/QtPeriodicTimer.h"

namespace zentak::platform::qt {

QtPeriodicTimer::QtPeriodicTimer()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (m_listener)
            m_listener->onTimer();
    });
}

void QtPeriodicTimer::start(std::chrono::milliseconds interval, TimerListener& listener)
{
    // Held by address, so the listener must outlive the run up to stop().
    m_listener = &listener;
    m_timer.start(interval);
}

void QtPeriodicTimer::stop()
{
    m_timer.stop();
    m_listener = nullptr;
}

} // namespace zentak::platform::qt
