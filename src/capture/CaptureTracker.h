#pragma once

#include "app/CaptureSettings.h"
#include "capture/CMainFrame.h"
#include "capture/ScreenGrabTarget.h"
#include "platform/DesktopWindows.h"
#include "platform/PointerTracker.h"
#include "platform/ScreenInverter.h"
#include "platform/WaitCursor.h"

namespace zentak::capture {

// Rectangle capture and window capture: the user shows the area with the
// pointer while the main window waits minimised.
//
//   idle --rectangle command--> armed --left press--> dragging --left release--> grab, idle
//   idle --window command--> picking --left press--> grab, idle
//   armed or picking --right click--> cancelled, idle (a right click while dragging does nothing)
//
// The state lives in the main frame's tracking members (m_bTrackRect,
// m_bDragging, m_bPickWindow, m_rcLast, m_ptStart); the pointer arrives as
// events from the PointerTracker, and everything the user sees on the screen
// is drawn inverted, so drawing a shape again erases it.
//
// Construct after the frame and the grab target, and destroy before them:
// the constructor puts the two capture commands into the frame's table.
class CaptureTracker final : public platform::PointerListener {
public:
    struct Platform {
        platform::PointerTracker& pointer;
        platform::ScreenInverter& inverter;
        platform::DesktopWindows& windows;
        platform::WaitCursor& waitCursor;
    };

    CaptureTracker(CMainFrame& frame, Platform platform, const app::CaptureSettings& settings,
        ScreenGrabTarget& grabTarget);
    ~CaptureTracker() override;
    CaptureTracker(const CaptureTracker&) = delete;
    CaptureTracker& operator=(const CaptureTracker&) = delete;

    // Command 32774: arms the rectangle drag.
    void OnCaptureRect();
    // Command 32773: starts framing the window under the pointer.
    void OnCaptureWindow();

    bool isTracking() const { return m_frame.m_bTrackRect || m_frame.m_bPickWindow; }

    void onPointerMoved(platform::Point position) override;
    void onLeftButtonPressed(platform::Point position) override;
    void onLeftButtonReleased(platform::Point position) override;
    void onContextMenuRequested(platform::Point position) override;

    // Where m_rcLast stands while nothing is drawn yet: all four edges -100,
    // off the screen.
    static constexpr platform::Rect kNothingDrawn { -100, -100, -100, -100 };

private:
    bool CaptureRunning();
    void StartTracking(const platform::CursorImage& cursor);
    void EndTracking();
    void Cancel();
    void FrameWindowAt(platform::Point position);
    void DragBandTo(platform::Point position);
    void TakePickedWindow(platform::Point position);
    void TakeDraggedRectangle(platform::Point position);
    void EraseFeedback();
    void InvertWindowFrame(const platform::Rect& rect);

    CMainFrame& m_frame;
    Platform m_platform;
    const app::CaptureSettings& m_settings;
    ScreenGrabTarget& m_grabTarget;
    platform::CursorImage m_rectCursor;
    platform::CursorImage m_windowCursor;
};

} // namespace zentak::capture
