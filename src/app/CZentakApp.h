#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/CaptureSettings.h"
#include "app/CommandLineInfo.h"
#include "app/CommandTarget.h"
#include "app/DocumentShell.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SystemVersion.h"

namespace zentak::app {

// The one application object: it holds what outlives the windows (the
// settings and the bitmap kind for saving), runs start-up and exit, and is
// the last receiver of every command.
class CZentakApp {
public:
    struct Platform {
        platform::SettingsStore& store;
        platform::SystemVersionQuery& version;
        platform::MessageBox& messages;
    };

    explicit CZentakApp(Platform platform);

    // Start-up: the version check, the settings, then the command line.
    // False ends the program at once; ExitInstance runs even then.
    bool InitInstance(std::span<const std::string> arguments, DocumentShell& shell);

    // Writes the settings back (unless start-up did not load them or the
    // launch removed them) and gives the process exit code.
    int ExitInstance();

    // The command table of the application, the last stage of the routing.
    CommandTarget& commands() { return m_commands; }
    const CommandLineInfo& commandLine() const { return m_cmdInfo; }

    std::uint16_t m_nBitmapKind = 0;
    app::CaptureSettings CaptureSettings;

    // The print preview's page count, kept for the preview; the program
    // itself never changes it.
    std::int32_t m_nPreviewPages = 0;

private:
    bool ProcessShellCommand(DocumentShell& shell);

    Platform m_platform;
    CommandTarget m_commands;
    CommandLineInfo m_cmdInfo;
    DocumentShell* m_pShell = nullptr;
    bool m_bSettingsLoaded = false;
    int m_nExitCode = 0;
};

inline constexpr std::string_view kFrameworkSettingsSection = "Settings";
inline constexpr std::string_view kPreviewPagesValue = "PreviewPages";

} // namespace zentak::app
