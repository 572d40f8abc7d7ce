#include "capture/TimerCapture.h"

#include <optional>

#include "capture/ClipToScreen.h"
#include "capture/WindowArea.h"
#include "res/CommandIds.h"

namespace zentak::capture {

TimerCapture::TimerCapture(
    CMainFrame& frame, Platform platform, const app::CaptureSettings& settings, ScreenGrabTarget& grabTarget)
    : m_frame(frame)
    , m_platform(platform)
    , m_settings(settings)
    , m_grabTarget(grabTarget)
{
    m_frame.commands().addCommand(res::ID_CAPTURE_TIMER, [this] { OnCaptureTimer(); });
}

TimerCapture::~TimerCapture() { m_platform.timer.stop(); }

std::string TimerCapture::CountdownTitle(std::int32_t seconds) { return std::to_string(seconds) + " 秒前"; }

void TimerCapture::OnCaptureTimer()
{
    // Again while counting (the user brought the window back by hand): the
    // second starts anew, the count goes on where it was.
    m_platform.timer.start(kTickInterval, *this);
    platform::WindowOperations& window = m_frame.window();
    if (window.isMaximized())
        window.restore();
    window.minimize();
}

void TimerCapture::onTimer()
{
    const std::int32_t secondsLeft = static_cast<std::int32_t>(m_settings.time) - m_nTickCount;
    m_frame.window().setTitle(CountdownTitle(secondsLeft));
    ++m_nTickCount;
    if (m_settings.time < m_nTickCount) {
        m_platform.timer.stop();
        m_nTickCount = 0;
        CaptureForegroundWindow();
    }
}

void TimerCapture::CaptureForegroundWindow()
{
    platform::WaitCursorScope busy(m_platform.waitCursor);
    const std::optional<platform::DesktopWindow> foreground = m_platform.windows.foregroundWindow();
    if (foreground) {
        platform::Rect area = WindowArea(*foreground, m_settings.window);
        ClipToScreen(area, m_frame.metrics());
        m_frame.m_rcLast = area;
        m_grabTarget.GrabScreen(area.left, area.top, area.right, area.bottom);
        return;
    }
    // The busy pointer would stand over the box while it waits for the user.
    busy.end();
    // The main window stays minimised with the last countdown as its title.
    m_platform.messages.showExclamationCaptioned(kNoActiveWindowText, kNoActiveWindowCaption);
}

} // namespace zentak::capture
