#pragma once

#include <poll.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/x11/X11PointerTracker.h"
#include "support/VirtualDisplay.h"

namespace zentak::capture {

// The event loop of a program without Qt: waits on the connection and hands
// the pointer's events to the tracker, until `done` holds or `timeout` has
// passed. Whether `done` held.
inline bool RunEventsUntil(platform::x11::X11PointerTracker& pointer, const std::function<bool()>& done,
    std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        pollfd fd { pointer.fileDescriptor(), POLLIN, 0 };
        poll(&fd, 1, 10);
        pointer.processPendingEvents();
    }
    return done();
}

// The user's hand: xdotool with `arguments` on `display`; true when it ran.
inline bool Xdotool(const testing::VirtualDisplay& display, const std::string& arguments)
{
    int status = -1;
    testing::runCommand("xdotool " + arguments, display.name(), &status);
    return status == 0;
}

} // namespace zentak::capture
