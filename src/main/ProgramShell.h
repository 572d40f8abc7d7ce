#pragma once

#include <memory>
#include <optional>

#include "CaptureParts.h"
#include "app/CZentakApp.h"
#include "app/CommandRouter.h"
#include "app/DocumentShell.h"
#include "app/ScreenMetrics.h"
#include "capture/CMainFrame.h"
#include "platform/DesktopMetrics.h"
#include "platform/qt/QtHelpDisplay.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtPopupMenu.h"

namespace zentak {

// Makes the main frame on the desktop when start-up asks for the document:
// the Qt window with its toolbar and popup, the frame's logic over them,
// the accelerators, and the frame's place on the command route.
class ProgramShell : public app::DocumentShell {
public:
    ProgramShell(app::CZentakApp& application, app::CommandRouter& router, const app::ScreenMetrics& metrics,
        std::optional<platform::FrameExtents> frame, platform::qt::QtMessageBox& messages);
    ~ProgramShell() override;

    void OnFileNew() override;
    bool OpenDocumentFile(const std::string& path, bool visible) override;
    bool HasMainWindow() const override { return m_frame != nullptr; }
    void SendCommandToMainWindow(res::CommandId id) override { m_router.dispatch(id); }

    // Destroys the frame and its window, as the end of the program does
    // before the settings are written.
    void destroyFrame();

private:
    bool createFrame(bool visible);
    void showAbout();

    app::CZentakApp& m_application;
    app::CommandRouter& m_router;
    app::ScreenMetrics m_metrics;
    std::optional<platform::FrameExtents> m_expectedFrame;
    platform::qt::QtMessageBox& m_messages;
    platform::qt::QtHelpDisplay m_help;
    std::unique_ptr<platform::qt::QtMainWindow> m_window;
    std::unique_ptr<platform::qt::QtPopupMenu> m_popup;
    std::unique_ptr<capture::CMainFrame> m_frame;
    std::unique_ptr<CaptureParts> m_parts;
};

} // namespace zentak
