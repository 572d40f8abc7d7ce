/*
 * Prepares the main window and keeps its compact form. OnCreate fills the toolbar before measuring
 * it, because the compact rectangle is computed from the bar's natural size. That rectangle stays
 * in m_rcFit, which OnWindowPosChanging puts in place of a proposed one while a fit is pending.
 */
#include "capture/CMainFrame.h"

#include "res/Strings.h"
#include "res/ToolBars.h"

namespace zentak::capture {

CMainFrame::CMainFrame(Platform platform, app::CaptureSettings& settings, const app::ScreenMetrics& metrics,
    app::CommandRouter& router)
    : m_hRectCursor(res::LoadCursorImage(res::IDC_RECT_CURSOR))
    , m_hWindowCursor(res::LoadCursorImage(res::IDC_WINDOW_CURSOR))
    , m_wndToolBar(*this, platform.toolBar, platform.popup, settings, router)
    , m_platform(platform)
    , m_settings(settings)
    , m_metrics(metrics)
{
    m_commands.addCommand(res::ID_APP_ABOUT, [this] {
        // The about handler arrives separately through SetAboutHandler; until then the command
        // counts as handled but does nothing.
        if (m_showAbout)
            m_showAbout();
    });
    m_commands.addCommand(res::ID_HELP, [this] { m_platform.help.showHelp(); });
}

platform::WindowStyle CMainFrame::PreCreateWindow() const
{
    platform::WindowStyle style;
    style.caption = true;
    style.systemMenu = true;
    style.minimizeBox = true;
    style.maximizeBox = false;
    style.sizingBorder = false;
    style.topmost = m_settings.foreground != 0;
    style.menuBar = false;
    return style;
}

int CMainFrame::OnCreate()
{
    m_platform.window.setTitle(res::DocumentStringField(0));
    if (!m_wndToolBar.Create() || !m_wndToolBar.LoadToolBar(res::IDR_CAPTURE_TOOLBAR))
        return -1;
    m_wndToolBar.SetBarStyle(true, true);

    // The compact form: the toolbar's natural size plus the frame, with its
    // right edge on the screen's right edge. d serves for the vertical
    // borders too.
    const platform::ScreenSize bar = m_wndToolBar.NaturalSize();
    const int d = m_metrics.cxDlgFrame;
    // With a screen 1024 wide, d = 1, caption 23 and a 120 x 30 bar, the window spans (902, 0) to
    // (1024, 55).
    m_rcFit = { m_metrics.cxScreen - 2 * d - bar.cx, 0, m_metrics.cxScreen,
        m_metrics.cyCaption + 2 * d + bar.cy };
    m_platform.window.moveWindow(m_rcFit);
    return 0;
}

void CMainFrame::SetAlwaysOnTop(int b)
{
    if (m_settings.foreground == b)
        return;
    m_platform.window.placeTopmost(b != 0);
    m_settings.foreground = b;
}

void CMainFrame::OnWindowPosChanging(platform::Rect& proposed)
{
    if (!m_bFitPending)
        return;
    proposed = m_rcFit;
    // Cleared so that the fit applies to one change and later moves keep their own rectangle.
    m_bFitPending = false;
}

} // namespace zentak::capture
