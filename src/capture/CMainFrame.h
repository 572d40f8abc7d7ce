#pragma once

#include <functional>
#include <optional>

#include "app/CaptureSettings.h"
#include "app/CommandRouter.h"
#include "app/CommandTarget.h"
#include "app/ScreenMetrics.h"
#include "capture/CMainToolBar.h"
#include "platform/Geometry.h"
#include "platform/HelpDisplay.h"
#include "platform/PopupMenuPresenter.h"
#include "platform/ToolBarControl.h"
#include "platform/WindowOperations.h"
#include "res/Images.h"

namespace zentak::capture {

// The program's only top-level window: a toolbar on top and the image view
// below. It starts in its compact form, just its caption and the capture
// toolbar, at the top right of the screen.
class CMainFrame {
public:
    struct Platform {
        platform::WindowOperations& window;
        platform::ToolBarControl& toolBar;
        platform::PopupMenuPresenter& popup;
        platform::HelpDisplay& help;
    };

    CMainFrame(Platform platform, app::CaptureSettings& settings, const app::ScreenMetrics& metrics,
        app::CommandRouter& router);

    // How the window is to be made: caption, system menu and minimise box,
    // no sizing border, no maximise box, no menu bar; topmost when
    // `foreground` is set.
    platform::WindowStyle PreCreateWindow() const;

    // Makes the toolbar and puts the window into its compact form at the top
    // right of the screen. 0, or -1 when the toolbar cannot be made.
    int OnCreate();

    // Puts the window above all others (1) or into the normal stacking (0)
    // and stores the choice in `foreground`; nothing when it already holds b.
    void SetAlwaysOnTop(int b);

    // A position change is about to happen: a pending fit takes its place.
    void OnWindowPosChanging(platform::Rect& proposed);

    // The frame's own commands, the first receiver of the frame's route.
    app::CommandTarget& commands() { return m_commands; }

    // What the about command opens.
    void SetAboutHandler(std::function<void()> handler) { m_showAbout = std::move(handler); }

    const app::ScreenMetrics& metrics() const { return m_metrics; }
    platform::WindowOperations& window() { return m_platform.window; }

    bool m_bFitPending = false;
    platform::Rect m_rcFit;
    platform::Rect m_rcLast;
    platform::Point m_ptStart;
    bool m_bPickWindow = false;
    bool m_bTrackRect = false;
    bool m_bDragging = false;
    std::optional<res::CursorImage> m_hRectCursor;
    std::optional<res::CursorImage> m_hWindowCursor;
    CMainToolBar m_wndToolBar;

private:
    Platform m_platform;
    app::CaptureSettings& m_settings;
    app::ScreenMetrics m_metrics;
    app::CommandTarget m_commands;
    std::function<void()> m_showAbout;
};

} // namespace zentak::capture
