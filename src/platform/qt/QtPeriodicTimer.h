#pragma once

#include <QTimer>

#include "platform/PeriodicTimer.h"

namespace zentak::platform::qt {

// The timer of the user-interface thread, from Qt's event loop. Precise, so
// that no tick comes before its interval has passed.
class QtPeriodicTimer final : public PeriodicTimer {
public:
    QtPeriodicTimer();

    void start(std::chrono::milliseconds interval, TimerListener& listener) override;
    void stop() override;
    bool isRunning() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    TimerListener* m_listener = nullptr;
};

} // namespace zentak::platform::qt
