#pragma once

#include <cstdint>

#include "app/CaptureSettings.h"
#include "app/CommandRouter.h"
#include "app/CommandTarget.h"
#include "platform/PopupMenuPresenter.h"
#include "platform/ToolBarControl.h"

namespace zentak::capture {

class CMainFrame;

// The main frame's toolbar: loads a button set, reports its natural size,
// and owns the settings popup menu that it and the view show.
class CMainToolBar : public platform::ToolBarListener {
public:
    CMainToolBar(CMainFrame& frame, platform::ToolBarControl& control, platform::PopupMenuPresenter& popup,
        app::CaptureSettings& settings, app::CommandRouter& router);

    // Starts listening to the control.
    bool Create();
    // Shows toolbar resource `id` (129 capture set, 130 picture set).
    bool LoadToolBar(std::uint16_t id);
    void SetBarStyle(bool toolTips, bool fixedSize) { m_control.setBarStyle(toolTips, fixedSize); }
    platform::ScreenSize NaturalSize() const { return m_control.naturalSize(); }

    // Shows the popup menu at `point` (screen coordinates) and carries out
    // the chosen command; the toolbar receives it first.
    void OnContextMenu(platform::Point point);

    // Shift+F10, and a context-menu request bound for the toolbar, open the
    // popup 5 pixels right of and below the toolbar's top-left corner.
    bool PreTranslateMessage(const platform::ToolBarMessage& message);

    app::CommandTarget& commands() { return m_commands; }

    // Check states of the last popup opening: 0 or MF_CHECKED each.
    std::uint32_t m_nCheckAlwaysOnTop = 0;
    std::uint32_t m_nCheckWindowArea = 0;
    std::uint32_t m_nCheckClientArea = 0;

private:
    void onButtonCommand(std::uint16_t command) override;
    void onContextMenu(platform::Point point) override { OnContextMenu(point); }
    bool preTranslateMessage(const platform::ToolBarMessage& message) override
    {
        return PreTranslateMessage(message);
    }

    CMainFrame& m_frame;
    platform::ToolBarControl& m_control;
    platform::PopupMenuPresenter& m_popup;
    app::CaptureSettings& m_settings;
    app::CommandRouter& m_router;
    app::CommandTarget m_commands;
};

} // namespace zentak::capture
