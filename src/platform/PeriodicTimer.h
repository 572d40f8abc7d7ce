#pragma once

#include <chrono>

namespace zentak::platform {

// Receives the ticks of a PeriodicTimer.
class TimerListener {
public:
    virtual ~TimerListener() = default;
    virtual void onTimer() = 0;
};

// A timer of the user-interface thread: after start() it calls the listener
// once per interval, from the event loop, until stop(). A tick may come late
// when the loop is busy, never early.
class PeriodicTimer {
public:
    virtual ~PeriodicTimer() = default;

    // Starts ticking to `listener`. Starting again while running begins a new
    // interval from now and replaces the listener.
    virtual void start(std::chrono::milliseconds interval, TimerListener& listener) = 0;
    // Harmless when not running.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

} // namespace zentak::platform
