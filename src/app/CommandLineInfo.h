#pragma once

#include <span>
#include <string>

namespace zentak::app {

// What the command line asks the program to do at start-up.
struct CommandLineInfo {
    enum class ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, AppUnregister };

    ShellCommand m_nShellCommand = ShellCommand::FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
};

// Reads the arguments after the program's name. An argument that starts
// with '-' is a switch, compared case-sensitively without the '-'; unknown
// switches are ignored. One that starts with '/' is a switch when the rest
// is a known switch name ("/p", "/Unregister"), and otherwise a file name, as
// absolute paths begin with '/'. The first other argument is the file name;
// after "pt" the next three are printer, driver and port.
CommandLineInfo ParseCommandLine(std::span<const std::string> arguments);

} // namespace zentak::app
