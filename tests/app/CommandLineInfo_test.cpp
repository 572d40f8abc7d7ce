/*
 * Runs ParseCommandLine over a table of argument lists and compares seven fields of each result
 * with the values in the row. A row is one CommandLineCase, which the single parameterized test
 * receives through GetParam. The rows share no state, so a further parser rule is covered by
 * adding a row and leaving the test body alone.
 */
#include "app/CommandLineInfo.h"

#include <vector>

#include <gtest/gtest.h>

namespace zentak::app {
namespace {

    using Command = CommandLineInfo::ShellCommand;

    // The two flags come last and have defaults, so a row that expects neither can leave them out
    // of its braces.
    struct CommandLineCase {
        std::vector<std::string> arguments;
        Command command;
        std::string fileName;
        std::string printer;
        std::string driver;
        std::string port;
        bool embedded = false;
        bool automated = false;
    };

    // GoogleTest finds this function by argument-dependent lookup, so it has to stay in the
    // namespace of CommandLineCase. A failing row then prints as its arguments, for example
    // [/p][shot.bmp], and the row without arguments prints nothing.
    void PrintTo(const CommandLineCase& c, std::ostream* os)
    {
        for (const std::string& a : c.arguments)
            *os << '[' << a << ']';
    }

    class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> { };

    TEST_P(CommandLineTest, Parses)
    {
        const CommandLineCase& c = GetParam();
        const CommandLineInfo info = ParseCommandLine(c.arguments);
        // EXPECT rather than ASSERT lets one failing row report every field that differs.
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, c.fileName);
        EXPECT_EQ(info.m_strPrinterName, c.printer);
        EXPECT_EQ(info.m_strDriverName, c.driver);
        EXPECT_EQ(info.m_strPortName, c.port);
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
        EXPECT_EQ(info.m_bRunAutomated, c.automated);
    }

    // Values fill the members in declaration order: arguments, command, file, printer, driver,
    // port, flags. The first file name wins, so "a.bmp", "b.bmp" gives "a.bmp", and a print switch
    // works before or after the file.
    INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest,
        ::testing::Values(CommandLineCase { {}, Command::FileNew, "", "", "", "" },
            CommandLineCase { { "shot.bmp" }, Command::FileOpen, "shot.bmp", "", "", "" },
            CommandLineCase { { "a.bmp", "b.bmp" }, Command::FileOpen, "a.bmp", "", "", "" },
            CommandLineCase { { "/p", "shot.bmp" }, Command::FilePrint, "shot.bmp", "", "", "" },
            CommandLineCase { { "shot.bmp", "-p" }, Command::FilePrint, "shot.bmp", "", "", "" },
            CommandLineCase { { "-pt", "shot.bmp", "PDF", "cups", "lp0" }, Command::FilePrintTo, "shot.bmp",
                "PDF", "cups", "lp0" },
            // Only "pt" collects printer, driver and port.
            CommandLineCase { { "/p", "shot.bmp", "PDF" }, Command::FilePrint, "shot.bmp", "", "", "" },
            CommandLineCase { { "/Unregister" }, Command::AppUnregister, "", "", "", "" },
            // Switches are case-sensitive: unknown '-' switches are ignored, and
            // a '/' argument that names no switch is an absolute path.
            CommandLineCase { { "-P", "shot.bmp" }, Command::FileOpen, "shot.bmp", "", "", "" },
            CommandLineCase { { "-unregister" }, Command::FileNew, "", "", "", "" },
            CommandLineCase { { "/P" }, Command::FileOpen, "/P", "", "", "" },
            CommandLineCase { { "/home/me/shot.bmp" }, Command::FileOpen, "/home/me/shot.bmp", "", "", "" },
            CommandLineCase {
                { "/p", "/home/me/shot.bmp" }, Command::FilePrint, "/home/me/shot.bmp", "", "", "" },
            CommandLineCase { { "-Unregister", "/tmp/x" }, Command::AppUnregister, "/tmp/x", "", "", "" },
            CommandLineCase { { "/Embedding" }, Command::FileNew, "", "", "", "", true, false },
            CommandLineCase { { "-Automation" }, Command::FileNew, "", "", "", "", false, true },
            CommandLineCase {
                { "/Unregister", "/Embedding" }, Command::AppUnregister, "", "", "", "", true, false },
            // A lone '-' is a switch with an empty name, not a file.
            CommandLineCase { { "-" }, Command::FileNew, "", "", "", "" }));

} // namespace
} // namespace zentak::app
