/*
 * Runs the application object through start-up, command-line handling and exit against fakes for
 * the settings store, system version, message box and document shell. The fixture's fakes write to
 * one shared event log, so a test can check the order of calls across them as well as the results.
 * Tests call InitInstance first and then, where exit matters, ExitInstance, whose result tells a
 * run that ended as intended from one that failed. Tests that need a second start build another
 * application object over the same store.
 */
#include "app/CZentakApp.h"

#include <gtest/gtest.h>

#include "fakes/FakeMessageBox.h"
#include "fakes/FakeSettingsStore.h"
#include "fakes/FakeSystemVersion.h"

namespace zentak::app {
namespace {

    using fakes::EventLog;

    // Stands in for the document side: it logs each request and answers from the switches below.
    // Whether a window exists and whether a file opens are set apart, so a test can make one fail
    // without the other.
    class FakeDocumentShell : public DocumentShell {
    public:
        explicit FakeDocumentShell(EventLog* log)
            : m_log(log)
        {
        }

        void OnFileNew() override
        {
            fakes::Record(m_log, "new document");
            hasWindow = canCreateWindow;
        }
        bool OpenDocumentFile(const std::string& path, bool visible) override
        {
            fakes::Record(m_log, "open " + path + (visible ? " shown" : " hidden"));
            // The window follows canCreateWindow even when the open itself fails, so a failed open
            // can still leave a main window behind.
            hasWindow = canCreateWindow;
            return canOpen;
        }
        bool HasMainWindow() const override { return hasWindow; }
        void SendCommandToMainWindow(res::CommandId id) override
        {
            fakes::Record(m_log, "command " + std::to_string(res::ToNumber(id)));
        }

        bool canCreateWindow = true;
        bool canOpen = true;
        // False until a document is made or opened, as no window exists before start-up.
        bool hasWindow = false;

    private:
        EventLog* m_log;
    };

    class CZentakAppTest : public ::testing::Test {
    protected:
        // The list holds the arguments alone, without a program name: its first entry is already a
        // file or a switch.
        bool start(std::vector<std::string> arguments) { return app.InitInstance(arguments, shell); }

        // Declared first because the fakes below keep its address; app comes last because it is
        // built from the fakes.
        EventLog log;
        fakes::FakeSettingsStore store { &log };
        fakes::FakeSystemVersion version { &log };
        fakes::FakeMessageBox messages { &log };
        FakeDocumentShell shell { &log };
        CZentakApp app { CZentakApp::Platform { store, version, messages } };
    };

    // Zeros here, not 3 and 1, show that the defaults come from loading in InitInstance and not
    // from construction.
    TEST_F(CZentakAppTest, SettingsHoldZeroUntilStartUp)
    {
        EXPECT_EQ(app.CaptureSettings.time, 0);
        EXPECT_EQ(app.CaptureSettings.window, 0);
        EXPECT_EQ(app.CaptureSettings.print, 0);
        EXPECT_EQ(app.CaptureSettings.foreground, 0);
        EXPECT_EQ(app.m_nBitmapKind, 0);
    }

    // The whole log is compared, so an extra read, a write during start-up or a changed order
    // fails the test.
    TEST_F(CZentakAppTest, StartUpChecksTheVersionThenLoadsThenMakesTheWindow)
    {
        EXPECT_TRUE(start({}));
        const EventLog expected { "version", "read Settings/PreviewPages", "read Base Settings/time",
            "read Base Settings/window", "read Base Settings/print", "read Base Settings/foreground",
            "new document" };
        EXPECT_EQ(log, expected);
    }

    TEST_F(CZentakAppTest, FirstRunExitWritesTheFourDefaults)
    {
        ASSERT_TRUE(start({}));
        // Drops the start-up entries so that the comparison covers the exit alone.
        log.clear();
        EXPECT_EQ(app.ExitInstance(), 0);
        const EventLog expected { "write Base Settings/time=3", "write Base Settings/window=1",
            "write Base Settings/print=1", "write Base Settings/foreground=1" };
        EXPECT_EQ(log, expected);
    }

    // The changed settings must reach the store as text, and the preview count put there
    // beforehand must still read 2 after exit.
    TEST_F(CZentakAppTest, ExitWritesWhatTheRunChangedAndThePreviewCountWhenSet)
    {
        store.values["Settings/PreviewPages"] = "2";
        ASSERT_TRUE(start({}));
        app.CaptureSettings.time = 9;
        app.CaptureSettings.foreground = 0;
        app.ExitInstance();
        EXPECT_EQ(store.values["Base Settings/time"], "9");
        EXPECT_EQ(store.values["Base Settings/foreground"], "0");
        EXPECT_EQ(store.values["Settings/PreviewPages"], "2");
    }

    // Covers a version that cannot be read and one that is too low, 3.51. The log must hold the
    // version query and the message only, which rules out any store access or new document.
    TEST_F(CZentakAppTest, RefusedVersionLeavesTheStoreUntouched)
    {
        // Both pairs must have the same type to form one list, hence the empty optional spelled
        // out in full; std::nullopt would give the first pair a type of its own.
        for (const auto& [reported, message] :
            { std::pair { std::optional<platform::SystemVersion> {}, "Failed to get OS Version!" },
                std::pair {
                    std::optional { platform::SystemVersion { 3, 51, platform::SystemPlatform::Win32Nt } },
                    "I can't run on Wiodows version 4.0 before." } }) {
            // A fresh log for each case, so the exact comparison at the end sees no entries from
            // the case before.
            EventLog runLog;
            fakes::FakeSettingsStore untouched { &runLog };
            fakes::FakeSystemVersion refusing { &runLog };
            refusing.version = reported;
            fakes::FakeMessageBox box { &runLog };
            FakeDocumentShell noShell { &runLog };
            CZentakApp refused { CZentakApp::Platform { untouched, refusing, box } };
            EXPECT_FALSE(refused.InitInstance({}, noShell));
            EXPECT_NE(refused.ExitInstance(), 0);
            EXPECT_EQ(runLog, (EventLog { "version", std::string("message ") + message }));
        }
    }

    TEST_F(CZentakAppTest, NoMainWindowFailsStartUp)
    {
        // The shell still logs the new document but then reports no window, and start-up must fail
        // on that.
        shell.canCreateWindow = false;
        EXPECT_FALSE(start({}));
    }

    TEST_F(CZentakAppTest, FileNameOpensTheDocumentShown)
    {
        EXPECT_TRUE(start({ "shot.bmp" }));
        EXPECT_EQ(log.back(), "open shot.bmp shown");

        FakeDocumentShell failing { nullptr };
        // canCreateWindow stays true, so this shell does have a window; the start must fail
        // because the open returned false.
        failing.canOpen = false;
        CZentakApp second { CZentakApp::Platform { store, version, messages } };
        EXPECT_FALSE(second.InitInstance(std::vector<std::string> { "missing.bmp" }, failing));
    }

    // InitInstance returns false although the printing went well, because the run is over; the
    // exit code of 0 marks it as a success.
    TEST_F(CZentakAppTest, PrintSwitchOpensHiddenPrintsAndEnds)
    {
        EXPECT_FALSE(start({ "/p", "shot.bmp" }));
        // Checking the last two entries pins the order: the file is opened before the command is
        // sent.
        EXPECT_EQ(log[log.size() - 2], "open shot.bmp hidden");
        EXPECT_EQ(log.back(), "command 57608");
        EXPECT_EQ(app.commandLine().m_strFileName, "shot.bmp");
        EXPECT_EQ(app.ExitInstance(), 0);
    }

    TEST_F(CZentakAppTest, PrintSwitchWithUnopenableFileDoesNotPrint)
    {
        shell.canOpen = false;
        // The arguments after the switch are taken by position: file, printer, driver, port.
        EXPECT_FALSE(start({ "-pt", "missing.bmp", "PDF", "drv", "port" }));
        // The open being the last entry proves that no print command followed it.
        EXPECT_EQ(log.back(), "open missing.bmp hidden");
        EXPECT_EQ(app.commandLine().m_strPrinterName, "PDF");
    }

    TEST_F(CZentakAppTest, UnregisterRemovesTheStoreAndExitWritesNothing)
    {
        store.values["Base Settings/time"] = "5";
        EXPECT_FALSE(start({ "/Unregister" }));
        EXPECT_EQ(messages.shown,
            std::vector<std::string> {
                "System registry entries have been removed and the INI file (if any) was deleted." });
        // Only what ExitInstance does counts from here; a write at this point would bring back the
        // entries just removed.
        log.clear();
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(store.values.empty());

        // The next start finds the defaults again.
        CZentakApp next { CZentakApp::Platform { store, version, messages } };
        ASSERT_TRUE(next.InitInstance(std::vector<std::string> {}, shell));
        // The stored 5 is gone, so the default of 3 is read.
        EXPECT_EQ(next.CaptureSettings.time, 3);
    }

    TEST_F(CZentakAppTest, UnregisterReportsWhatItCouldNotRemoveAndIsQuietWhenEmbedded)
    {
        store.removable = false;
        EXPECT_FALSE(start({ "/Unregister" }));
        EXPECT_EQ(messages.shown,
            std::vector<std::string> {
                "Not all of the system registry entries (or INI file) were removed." });
        // Unlike a complete removal, which exits with 0, a partial one is reported in the exit
        // code too.
        EXPECT_NE(app.ExitInstance(), 0);

        fakes::FakeMessageBox quiet;
        CZentakApp embedded { CZentakApp::Platform { store, version, quiet } };
        // The store still refuses removal, so a message would be due here; the embedding switch
        // alone keeps the box empty.
        EXPECT_FALSE(embedded.InitInstance(std::vector<std::string> { "/Unregister", "/Embedding" }, shell));
        EXPECT_TRUE(quiet.shown.empty());
    }

    // These two switches must not divert start-up: it ends with a new document, as it does without
    // arguments.
    TEST_F(CZentakAppTest, EmbeddingAndAutomationStartNormally)
    {
        EXPECT_TRUE(start({ "/Embedding", "-Automation" }));
        EXPECT_EQ(log.back(), "new document");
    }

    TEST_F(CZentakAppTest, NewDocumentCommandReachesTheShell)
    {
        ASSERT_TRUE(start({}));
        // Start-up has already logged one new document; without the clear the log would hold more
        // than the handler's own entry.
        log.clear();
        const CommandTarget::Handler* handler = app.commands().findCommand(res::ID_FILE_NEW);
        ASSERT_NE(handler, nullptr);
        (*handler)();
        EXPECT_EQ(log, EventLog { "new document" });
    }

} // namespace
} // namespace zentak::app
