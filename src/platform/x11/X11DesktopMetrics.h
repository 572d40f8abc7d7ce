#pragma once

#include <chrono>

#include "platform/DesktopMetrics.h"
#include "platform/x11/X11Connection.h"

namespace zentak::platform::x11 {

// The screen's size from the X server, and the frame that the window
// manager gives a window like the main window: decorated, with a system
// menu and a minimise box, without a maximise box, fixed in size.
//
// The frame is asked for before the main window exists: a probe window that
// carries the main window's hints is never mapped, and the window manager
// answers _NET_REQUEST_FRAME_EXTENTS by setting _NET_FRAME_EXTENTS on it.
// openbox gives a fixed-size window no resize handle, so its frame there is
// left 1, right 1, top 20, bottom 1 rather than the bottom 5 of a sizable one.
class X11DesktopMetrics : public DesktopMetrics {
public:
    explicit X11DesktopMetrics(
        X11Connection& connection, std::chrono::milliseconds answerTimeout = std::chrono::milliseconds(5000));

    // No frame when no window manager runs, or when it does not answer in
    // time; a busy one can take seconds to come to the request.
    DesktopGeometry read() override;

private:
    bool windowManagerRuns();
    std::optional<FrameExtents> askFrameExtents();

    X11Connection& m_connection;
    std::chrono::milliseconds m_answerTimeout;
};

} // namespace zentak::platform::x11
