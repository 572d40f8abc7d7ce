#include "capture/CaptureTracker.h"

#include <vector>

#include "capture/ClipToScreen.h"
#include "capture/TrackingCursor.h"
#include "capture/WindowArea.h"
#include "res/CommandIds.h"

namespace zentak::capture {

using platform::Point;
using platform::Rect;

CaptureTracker::CaptureTracker(
    CMainFrame& frame, Platform platform, const app::CaptureSettings& settings, ScreenGrabTarget& grabTarget)
    : m_frame(frame)
    , m_platform(platform)
    , m_settings(settings)
    , m_grabTarget(grabTarget)
    , m_rectCursor(ToTrackingCursor(frame.m_hRectCursor))
    , m_windowCursor(ToTrackingCursor(frame.m_hWindowCursor))
{
    m_frame.commands().addCommand(res::ID_CAPTURE_RECT, [this] { OnCaptureRect(); });
    m_frame.commands().addCommand(res::ID_CAPTURE_WINDOW, [this] { OnCaptureWindow(); });
}

CaptureTracker::~CaptureTracker()
{
    // Leaving while a capture runs (the program is closing): the screen and
    // the pointer are given back clean.
    if (isTracking()) {
        EraseFeedback();
        EndTracking();
        m_frame.m_bPickWindow = m_frame.m_bTrackRect = m_frame.m_bDragging = false;
    }
}

void CaptureTracker::OnCaptureRect()
{
    if (CaptureRunning())
        return;
    m_frame.m_bTrackRect = true;
    m_frame.m_bDragging = false;
    m_frame.m_rcLast = kNothingDrawn;
    StartTracking(m_rectCursor);
}

void CaptureTracker::OnCaptureWindow()
{
    if (CaptureRunning())
        return;
    m_frame.m_bPickWindow = true;
    m_frame.m_rcLast = kNothingDrawn;
    StartTracking(m_windowCursor);
}

bool CaptureTracker::CaptureRunning()
{
    // The pointer is held while a capture runs, so a second command can only
    // come from the program itself; the running capture goes on.
    if (isTracking() && m_platform.pointer.isTracking())
        return true;
    // Tracking was ended behind our back (the desktop took the pointer away
    // while an event failed): what is left of the capture goes, so that the
    // commands work again.
    if (isTracking()) {
        EraseFeedback();
        m_platform.inverter.flush();
        m_frame.m_bPickWindow = m_frame.m_bTrackRect = m_frame.m_bDragging = false;
    }
    return false;
}

void CaptureTracker::StartTracking(const platform::CursorImage& cursor)
{
    platform::WindowOperations& window = m_frame.window();
    if (window.isMaximized())
        window.restore();
    window.minimize();
    // Without the pointer no click would ever end the capture, and the user
    // would be left with a minimised window that ignores them: give up and
    // bring the window back.
    if (!m_platform.pointer.startTracking(cursor, *this)) {
        m_frame.m_bPickWindow = m_frame.m_bTrackRect = m_frame.m_bDragging = false;
        window.restore();
    }
}

void CaptureTracker::EndTracking() { m_platform.pointer.stopTracking(); }

void CaptureTracker::onPointerMoved(Point position)
{
    if (m_frame.m_bPickWindow)
        FrameWindowAt(position);
    else if (m_frame.m_bTrackRect && m_frame.m_bDragging)
        DragBandTo(position);
}

void CaptureTracker::onLeftButtonPressed(Point position)
{
    if (m_frame.m_bTrackRect && !m_frame.m_bDragging) {
        m_frame.m_ptStart = position;
        m_frame.m_bDragging = true;
        m_frame.m_rcLast = kNothingDrawn;
    }
    if (m_frame.m_bPickWindow)
        TakePickedWindow(position);
}

void CaptureTracker::onLeftButtonReleased(Point position)
{
    // A release without a press of ours (the button was already down when
    // the capture began) has no start corner and takes nothing.
    if (m_frame.m_bTrackRect && !m_frame.m_bPickWindow && m_frame.m_bDragging)
        TakeDraggedRectangle(position);
}

void CaptureTracker::onContextMenuRequested(Point)
{
    // A right click during a drag changes nothing.
    if (m_frame.m_bPickWindow || (m_frame.m_bTrackRect && !m_frame.m_bDragging))
        Cancel();
}

void CaptureTracker::Cancel()
{
    EraseFeedback();
    m_platform.inverter.flush();
    EndTracking();
    m_frame.m_bPickWindow = m_frame.m_bTrackRect = false;
    m_frame.window().restore();
}

void CaptureTracker::FrameWindowAt(Point position)
{
    const std::optional<platform::DesktopWindow> window = m_platform.windows.windowAt(position);
    if (!window)
        return;
    const Rect area = WindowArea(*window, m_settings.window);
    // Within one window nothing changes, and redrawing would only flicker.
    if (area != m_frame.m_rcLast) {
        if (m_frame.m_rcLast != kNothingDrawn)
            InvertWindowFrame(m_frame.m_rcLast);
        InvertWindowFrame(area);
        m_frame.m_rcLast = area;
    }
    const std::optional<platform::DesktopWindow> foreground = m_platform.windows.foregroundWindow();
    if (!foreground || foreground->id != window->id)
        m_platform.windows.bringToTop(window->id);
}

void CaptureTracker::DragBandTo(Point position)
{
    const Point start = m_frame.m_ptStart;
    const Rect band { start.x, start.y, position.x, position.y };
    if (band == m_frame.m_rcLast)
        return;
    if (m_frame.m_rcLast != kNothingDrawn)
        m_platform.inverter.invertRectangleOutline(m_frame.m_rcLast);
    m_platform.inverter.invertRectangleOutline(band);
    m_frame.m_rcLast = band;
}

void CaptureTracker::TakePickedWindow(Point position)
{
    platform::WaitCursorScope busy(m_platform.waitCursor);
    m_frame.m_bPickWindow = false;
    Rect area = m_frame.m_rcLast;
    if (area == kNothingDrawn) {
        // Clicked before any move framed a window: the click shows the
        // window just as well.
        const std::optional<platform::DesktopWindow> window = m_platform.windows.windowAt(position);
        if (!window) {
            EndTracking();
            m_frame.window().restore();
            return;
        }
        area = WindowArea(*window, m_settings.window);
    } else {
        // The frame lies just outside the area; erased before the grab, it
        // is neither left on the screen nor taken by a later capture.
        InvertWindowFrame(area);
    }
    m_platform.inverter.flush();
    // The pointer is given back before the grab, which restores and fits the
    // main window and may show messages of its own.
    EndTracking();
    ClipToScreen(area, m_frame.metrics());
    m_frame.m_rcLast = area;
    m_grabTarget.GrabScreen(area.left, area.top, area.right, area.bottom);
}

void CaptureTracker::TakeDraggedRectangle(Point position)
{
    platform::WaitCursorScope busy(m_platform.waitCursor);
    // The band covers the outermost pixels of the very area the grab takes,
    // so it must be off the screen, not merely queued, before the copy.
    if (m_frame.m_rcLast != kNothingDrawn)
        m_platform.inverter.invertRectangleOutline(m_frame.m_rcLast);
    m_platform.inverter.flush();
    m_frame.m_bDragging = false;
    EndTracking();
    m_frame.m_bTrackRect = false;
    // The release point counts, even where no band was drawn to it.
    const Point start = m_frame.m_ptStart;
    m_grabTarget.GrabScreen(start.x, start.y, position.x, position.y);
}

void CaptureTracker::EraseFeedback()
{
    if (m_frame.m_rcLast == kNothingDrawn)
        return;
    if (m_frame.m_bPickWindow)
        InvertWindowFrame(m_frame.m_rcLast);
    else if (m_frame.m_bTrackRect && m_frame.m_bDragging)
        m_platform.inverter.invertRectangleOutline(m_frame.m_rcLast);
    m_frame.m_rcLast = kNothingDrawn;
}

void CaptureTracker::InvertWindowFrame(const Rect& rect)
{
    // One pixel just outside the area the grab takes, each corner once.
    m_platform.inverter.invertPolyline({
        { rect.left - 1, rect.top - 1 },
        { rect.right, rect.top - 1 },
        { rect.right, rect.bottom },
        { rect.left - 1, rect.bottom },
        { rect.left - 1, rect.top - 1 },
    });
}

} // namespace zentak::capture
