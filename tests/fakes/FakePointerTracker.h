#pragma once

#include <vector>

#include "platform/PointerTracker.h"

namespace zentak::fakes {

// Stands in for the pointer grab: the test plays the user's hand with
// move(), pressLeft(), releaseLeft() and rightClick(), which reach the
// listener only while tracking lasts, as on the desktop.
class FakePointerTracker final : public platform::PointerTracker {
public:
    bool startTracking(const platform::CursorImage& cursor, platform::PointerListener& listener) override
    {
        ++starts;
        if (refuseTracking)
            return false;
        currentCursor = cursor;
        m_listener = &listener;
        return true;
    }
    void stopTracking() override
    {
        if (m_listener)
            ++stops;
        m_listener = nullptr;
    }
    bool isTracking() const override { return m_listener != nullptr; }

    void move(platform::Point p)
    {
        if (m_listener)
            m_listener->onPointerMoved(p);
    }
    void pressLeft(platform::Point p)
    {
        if (m_listener)
            m_listener->onLeftButtonPressed(p);
    }
    void releaseLeft(platform::Point p)
    {
        if (m_listener)
            m_listener->onLeftButtonReleased(p);
    }
    void rightClick(platform::Point p)
    {
        if (m_listener)
            m_listener->onContextMenuRequested(p);
    }

    bool refuseTracking = false; // the desktop will not give up the pointer
    platform::CursorImage currentCursor; // the cursor of the last tracking started
    int starts = 0;
    int stops = 0; // trackings that were ended

private:
    platform::PointerListener* m_listener = nullptr;
};

} // namespace zentak::fakes
