#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/CaptureSettings.h"
#include "capture/CMainFrame.h"
#include "capture/ScreenGrabTarget.h"
#include "platform/DesktopWindows.h"
#include "platform/MessageBox.h"
#include "platform/PeriodicTimer.h"
#include "platform/WaitCursor.h"

namespace zentak::capture {

// Timer capture: the main window minimises itself and counts the seconds
// down in its title while the user brings the window to be taken to the
// front; then the active window goes to the grab.
//
// With `time` n the titles show n, n - 1 ... 0, one a second from a second
// after the command, and the capture follows the title with 0, at tick
// n + 1. Nothing cancels a countdown; giving the command again restarts the
// second but not the count.
//
// The program owns one, constructed after the frame and the grab target and
// destroyed before them: the constructor puts the command into the frame's
// table.
class TimerCapture final : public platform::TimerListener {
public:
    struct Platform {
        platform::PeriodicTimer& timer;
        platform::DesktopWindows& windows;
        platform::MessageBox& messages;
        platform::WaitCursor& waitCursor;
    };

    static constexpr std::chrono::milliseconds kTickInterval { 1000 };
    static constexpr std::string_view kNoActiveWindowText = "アクティブなウィンドウがありません！";
    static constexpr std::string_view kNoActiveWindowCaption = "Warning";

    TimerCapture(CMainFrame& frame, Platform platform, const app::CaptureSettings& settings,
        ScreenGrabTarget& grabTarget);
    ~TimerCapture() override;
    TimerCapture(const TimerCapture&) = delete;
    TimerCapture& operator=(const TimerCapture&) = delete;

    // Command 32797.
    void OnCaptureTimer();
    // One second has passed.
    void onTimer() override;

    // The ticks of the running countdown already handled; 0 between
    // countdowns.
    std::uint16_t tickCount() const { return m_nTickCount; }

    // The title shown with `seconds` left.
    static std::string CountdownTitle(std::int32_t seconds);

private:
    void CaptureForegroundWindow();

    CMainFrame& m_frame;
    Platform m_platform;
    const app::CaptureSettings& m_settings;
    ScreenGrabTarget& m_grabTarget;
    std::uint16_t m_nTickCount = 0;
};

} // namespace zentak::capture
