#include "app/CZentakApp.h"

#include "app/VersionCheck.h"
#include "res/Strings.h"

namespace zentak::app {
namespace {

    // Exit codes: a start that the program refuses or that fails is reported to
    // the shell as a failure; printing from the command line and unregistering
    // end the program on purpose.
    constexpr int kExitSuccess = 0;
    constexpr int kExitFailure = 1;

} // namespace

CZentakApp::CZentakApp(Platform platform)
    : m_platform(platform)
{
    m_commands.addCommand(res::ID_FILE_NEW, [this] {
        if (m_pShell)
            m_pShell->OnFileNew();
    });
}

bool CZentakApp::InitInstance(std::span<const std::string> arguments, DocumentShell& shell)
{
    m_pShell = &shell;

    // The version is checked before the settings store is touched, so a
    // refused start leaves the store as it was.
    if (const auto refusal = VersionRefusal(m_platform.version.query())) {
        m_platform.messages.showExclamation(*refusal);
        m_nExitCode = kExitFailure;
        return false;
    }

    m_nPreviewPages = m_platform.store.readInt(kFrameworkSettingsSection, kPreviewPagesValue).value_or(0);
    CaptureSettings = LoadCaptureSettings(m_platform.store);
    m_bSettingsLoaded = true;

    m_cmdInfo = ParseCommandLine(arguments);
    return ProcessShellCommand(shell);
}

bool CZentakApp::ProcessShellCommand(DocumentShell& shell)
{
    using Command = CommandLineInfo::ShellCommand;
    switch (m_cmdInfo.m_nShellCommand) {
    case Command::FileNew:
        shell.OnFileNew();
        if (!shell.HasMainWindow()) {
            m_nExitCode = kExitFailure;
            return false;
        }
        return true;
    case Command::FileOpen:
        if (!shell.OpenDocumentFile(m_cmdInfo.m_strFileName, true)) {
            m_nExitCode = kExitFailure;
            return false;
        }
        return true;
    case Command::FilePrint:
    case Command::FilePrintTo:
        // Printing from the command line: the window stays hidden, the
        // document is printed without the dialog and the program ends.
        if (shell.OpenDocumentFile(m_cmdInfo.m_strFileName, false))
            shell.SendCommandToMainWindow(res::ID_FILE_PRINT_DIRECT);
        else
            m_nExitCode = kExitFailure;
        return false;
    case Command::AppUnregister: {
        const bool removed = m_platform.store.removeAll();
        if (!m_cmdInfo.m_bRunEmbedded)
            m_platform.messages.showExclamation(
                removed ? res::text::kUnregistered : res::text::kNotAllUnregistered);
        m_nExitCode = removed ? kExitSuccess : kExitFailure;
        return false;
    }
    }
    return false;
}

int CZentakApp::ExitInstance()
{
    // After "Unregister" nothing is written, so the store stays removed.
    const bool unregistered = m_cmdInfo.m_nShellCommand == CommandLineInfo::ShellCommand::AppUnregister;
    if (m_bSettingsLoaded && !unregistered) {
        SaveCaptureSettings(m_platform.store, CaptureSettings);
        if (m_nPreviewPages != 0)
            m_platform.store.writeInt(kFrameworkSettingsSection, kPreviewPagesValue, m_nPreviewPages);
    }
    m_pShell = nullptr;
    return m_nExitCode;
}

} // namespace zentak::app
