#pragma once

#include <chrono>

#include "platform/PeriodicTimer.h"

namespace zentak::fakes {

// A timer whose seconds pass when the test says so: tick() delivers one tick
// to the listener, only while the timer runs, as the event loop would.
class FakePeriodicTimer final : public platform::PeriodicTimer {
public:
    void start(std::chrono::milliseconds period, platform::TimerListener& listener) override
    {
        ++starts;
        interval = period;
        m_listener = &listener;
    }
    void stop() override { m_listener = nullptr; }
    bool isRunning() const override { return m_listener != nullptr; }

    // False when the timer was not running, so no tick came.
    bool tick()
    {
        if (!m_listener)
            return false;
        m_listener->onTimer();
        return true;
    }

    std::chrono::milliseconds interval { 0 };
    int starts = 0;

private:
    platform::TimerListener* m_listener = nullptr;
};

} // namespace zentak::fakes
