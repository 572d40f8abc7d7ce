/*
 * Turns the argument list into one CommandLineInfo in a single pass from left to right. Each
 * argument goes to either ParseSwitch or ParseName, and both write into the same info, so a switch
 * affects how the names after it are stored. The choice between a new document and opening a file
 * waits until the pass is over.
 */
#include "app/CommandLineInfo.h"

namespace zentak::app {
namespace {

    bool IsKnownSwitch(const std::string& name)
    {
        return name == "pt" || name == "p" || name == "Unregister" || name == "Embedding"
            || name == "Automation";
    }

    void ParseSwitch(CommandLineInfo& info, const std::string& name)
    {
        using Command = CommandLineInfo::ShellCommand;
        // The three command switches share one field, so the last one given wins; Embedding and
        // Automation set flags and leave the command alone.
        if (name == "pt")
            info.m_nShellCommand = Command::FilePrintTo;
        else if (name == "p")
            info.m_nShellCommand = Command::FilePrint;
        else if (name == "Unregister")
            info.m_nShellCommand = Command::AppUnregister;
        else if (name == "Embedding")
            info.m_bRunEmbedded = true;
        else if (name == "Automation")
            info.m_bRunAutomated = true;
    }

    void ParseName(CommandLineInfo& info, const std::string& argument)
    {
        // Depends on the switches read so far: "a b -pt c" keeps a as the file, drops b and makes
        // c the printer.
        const bool printTo = info.m_nShellCommand == CommandLineInfo::ShellCommand::FilePrintTo;
        if (info.m_strFileName.empty())
            info.m_strFileName = argument;
        else if (printTo && info.m_strPrinterName.empty())
            info.m_strPrinterName = argument;
        else if (printTo && info.m_strDriverName.empty())
            info.m_strDriverName = argument;
        else if (printTo && info.m_strPortName.empty())
            info.m_strPortName = argument;
    }

} // namespace

CommandLineInfo ParseCommandLine(std::span<const std::string> arguments)
{
    CommandLineInfo info;
    for (const std::string& argument : arguments) {
        // A '/' also begins every absolute path here, so a '/' argument is
        // a switch only when it names one; otherwise it is a file.
        const bool dashSwitch = !argument.empty() && argument[0] == '-';
        const bool slashSwitch = !argument.empty() && argument[0] == '/' && IsKnownSwitch(argument.substr(1));
        if (dashSwitch || slashSwitch)
            ParseSwitch(info, argument.substr(1));
        else
            ParseName(info, argument);
    }
    // A file name without a print switch opens the file.
    if (info.m_nShellCommand == CommandLineInfo::ShellCommand::FileNew && !info.m_strFileName.empty())
        info.m_nShellCommand = CommandLineInfo::ShellCommand::FileOpen;
    return info;
}

} // namespace zentak::app
