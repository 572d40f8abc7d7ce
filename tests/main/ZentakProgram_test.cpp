/*
 * Runs the real program on a virtual X desktop and checks it from outside, with xdotool, xwininfo
 * and xprop, for window position, stacking, key handling and the settings left on disk. The
 * fixture gives each test a new desktop and an empty settings folder, and start() launches the
 * program on both. The wait helpers poll until a window shows, is framed or closes, because the
 * program and the window manager work at their own pace. Stored values are compared only after
 * terminate() or waitForExit(), since the program writes them as it ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "main/ProgramRun.h"
#include "support/VirtualDisplay.h"

namespace zentak::testing {
namespace {

    namespace fs = std::filesystem;
    using namespace std::chrono_literals;

    constexpr int kScreenWidth = 1280;
    constexpr int kScreenHeight = 1024;

    // Tries the condition at least once and looks at the clock only after a failed try, so a slow
    // condition can overrun the timeout. Callers that drop the result go on after a timeout and
    // must check what the condition left behind.
    bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    // A window's client area in screen pixels, without the frame. geometry() puts -1 in a field it
    // could not read.
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Frame widths around the client area, in the order in which _NET_FRAME_EXTENTS lists them.
    struct Extents {
        int left = 0, right = 0, top = 0, bottom = 0;
    };

    // name=value pairs by "section/name", sections decoded from the file's
    // percent-escaped form.
    using IniValues = std::map<std::string, std::string>;

    // A missing file gives an empty map, a repeated name keeps its last value, and values stay
    // text, so a stored 3 compares as "3".
    IniValues ReadIni(const fs::path& file)
    {
        IniValues values;
        std::ifstream in(file);
        std::string line, section;
        while (std::getline(in, line)) {
            // The length test comes first because front() and back() need a non-empty string, and
            // it also keeps a lone bracket from counting as a header.
            if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
                section = line.substr(1, line.size() - 2);
                // Only the escaped space is decoded: "Base%20Settings" becomes "Base Settings".
                // Each pass shortens the name by two characters, so the loop ends.
                for (std::size_t at; (at = section.find("%20")) != std::string::npos;)
                    section.replace(at, 3, " ");
            } else if (const std::size_t eq = line.find('='); eq != std::string::npos) {
                // Splits at the first equals sign, so a value may contain more of them. Under
                // "Base Settings", the line "time=7" is stored as "Base Settings/time" with "7".
                values[section + "/" + line.substr(0, eq)] = line.substr(eq + 1);
            }
        }
        return values;
    }

    // A virtual desktop, a private settings folder and the program on them.
    class ZentakProgramTest : public ::testing::Test {
    protected:
        void SetUp() override { startDesktop(true); }

        // A failed assertion here leaves only this function, so SetUp must do nothing after the
        // call; googletest then skips the test body and still runs TearDown.
        void startDesktop(bool windowManager)
        {
            VirtualDisplay::Options options;
            options.width = kScreenWidth;
            options.height = kScreenHeight;
            options.windowManager = windowManager;
            m_desktop.emplace(options);
            ASSERT_TRUE(m_desktop->running());
            // mkdtemp writes the folder's final name into the array, so this must be a writable
            // copy and not a pointer to a literal. The path is kept only on success, which lets
            // TearDown take an empty one as nothing to remove.
            char pattern[] = "/tmp/zentak-config-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            m_configHome = pattern;
        }

        void TearDown() override
        {
            // The program goes first: destroying its run kills and reaps it if it is still alive,
            // so it neither loses its display nor writes into the folder while that is being
            // deleted.
            m_program.reset();
            m_desktop.reset();
            if (!m_configHome.empty())
                fs::remove_all(m_configHome);
        }

        fs::path settingsFile() const { return m_configHome / "Orvane" / "Zentak.ini"; }

        void writeSettings(const std::string& text)
        {
            // The settings folder starts out empty, so the subfolder has to be made before the
            // file can be opened. Call this before start() for the program to find the text.
            fs::create_directories(settingsFile().parent_path());
            std::ofstream(settingsFile(), std::ios::binary) << text;
        }

        void start(const std::vector<std::string>& arguments = {})
        {
            // The new run is launched before the old one is destroyed by the assignment. End an
            // earlier run first, or two programs share the display and settings for a moment.
            m_program
                = std::make_unique<ProgramRun>(ZENTAK_PROGRAM, arguments, m_desktop->name(), m_configHome);
        }

        std::string run(const std::string& command) { return runCommand(command, m_desktop->name()); }

        // Reads decimal window ids until the output ends, so no match gives an empty list. The
        // arguments are pasted into the command as they are, and a pattern with shell characters
        // must bring its own quotes.
        std::vector<unsigned long> visibleWindows(const std::string& searchArguments)
        {
            std::istringstream out(run("xdotool search --onlyvisible " + searchArguments + " 2>/dev/null"));
            std::vector<unsigned long> ids;
            for (unsigned long id; out >> id;)
                ids.push_back(id);
            return ids;
        }

        // The program's main window, once it is shown.
        unsigned long waitForMainWindow()
        {
            unsigned long id = 0;
            WaitUntil([&] {
                // The anchors keep out the help window, whose title only begins with the same
                // word. Message boxes carry exactly this title, so tests also use this method to
                // find them.
                const auto ids = visibleWindows("--name '^Zentak$'");
                id = ids.empty() ? 0 : ids.front();
                return id != 0;
            });
            return id;
        }

        // The main window once the window manager has framed it; 0 when it
        // does not come.
        unsigned long waitForFramedMainWindow()
        {
            const unsigned long id = waitForMainWindow();
            // Frame widths can be read only after the window manager has set them, and framing may
            // move the client area, so tests that measure positions wait for this.
            if (id == 0 || !WaitUntil([&] { return frameExtents(id).has_value(); }))
                return 0;
            return id;
        }

        Geometry geometry(unsigned long id)
        {
            const std::string info = run("xwininfo -id " + std::to_string(id));
            // Finds the label and converts the number after it; atoi skips the blanks and stops at
            // the line's end. With "Width: 180" the result is 180, and without the label, as for a
            // window that is gone, it is -1.
            auto field = [&](const std::string& name) {
                const std::size_t at = info.find(name);
                return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
            };
            return { field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
                field("Height:") };
        }

        std::optional<Extents> frameExtents(unsigned long id)
        {
            const std::string out = run("xprop -id " + std::to_string(id) + " _NET_FRAME_EXTENTS");
            Extents e;
            const std::size_t eq = out.find('=');
            // A window without the property gives output with no equals sign, hence no value. "=
            // 1, 1, 20, 1" gives left 1, right 1, top 20 and bottom 1.
            if (eq == std::string::npos
                || std::sscanf(out.c_str() + eq + 1, " %d, %d, %d, %d", &e.left, &e.right, &e.top, &e.bottom)
                    != 4)
                return std::nullopt;
            return e;
        }

        bool isAbove(unsigned long id)
        {
            // Looks for the state's name in the property's text. A window that no longer exists
            // also reads as not above, so make sure the window is there before expecting false.
            return run("xprop -id " + std::to_string(id) + " _NET_WM_STATE").find("_NET_WM_STATE_ABOVE")
                != std::string::npos;
        }

        // The popup menu: the program's other visible window.
        std::optional<Geometry> waitForPopup(unsigned long mainWindow)
        {
            std::optional<Geometry> popup;
            WaitUntil([&] {
                // A window may vanish between the search and the query; its width then reads as -1
                // and it is passed over.
                for (unsigned long id : visibleWindows("--class zentak"))
                    if (id != mainWindow && geometry(id).width > 0)
                        popup = geometry(id);
                return popup.has_value();
            });
            return popup;
        }

        void waitForPopupToClose(unsigned long mainWindow)
        {
            // Waits until the main window is the only one visible. Without this, the next
            // waitForPopup() could pick up the menu that is just closing.
            WaitUntil([&] {
                return visibleWindows("--class zentak") == std::vector<unsigned long> { mainWindow };
            });
        }

        // Keys sent without a window id go to the window with the focus, so tests activate the
        // target first; --sync returns once it is active. This needs a window manager.
        void activate(unsigned long id) { run("xdotool windowactivate --sync " + std::to_string(id)); }

        // Members are destroyed in reverse order, so the program, declared last, ends before its
        // display even without TearDown.
        std::optional<VirtualDisplay> m_desktop;
        fs::path m_configHome;
        std::unique_ptr<ProgramRun> m_program;
    };

    TEST_F(ZentakProgramTest, FirstRunShowsTheCompactWindowOnTopAtTheTopRightAndWritesTheDefaults)
    {
        start();
        const unsigned long window = waitForMainWindow();
        ASSERT_NE(window, 0u);
        std::optional<Extents> frame;
        // The assignment inside the condition keeps the widths from the successful try for the
        // checks below.
        ASSERT_TRUE(WaitUntil([&] { return (frame = frameExtents(window)).has_value(); }));
        // openbox frames a fixed-size window without a resize handle.
        EXPECT_EQ(frame->left, 1);
        EXPECT_EQ(frame->right, 1);
        EXPECT_EQ(frame->top, 20);
        EXPECT_EQ(frame->bottom, 1);

        // The outer rectangle: right edge on the screen's edge, top on its top.
        const Geometry client = geometry(window);
        // With a right border of 1, the client area has to end at 1279 for the sum to be 1280;
        // with a title bar of 20 it has to start at y 20.
        EXPECT_EQ(client.x + client.width + frame->right, kScreenWidth);
        EXPECT_EQ(client.y - frame->top, 0);
        // The client area is the capture toolbar: four 32-pixel buttons and a
        // separator in one row.
        EXPECT_GT(client.width, 4 * 32);
        EXPECT_LT(client.width, 4 * 64);
        // A second row of 32-pixel buttons would bring the height to at least 64, so the upper
        // bound proves a single row.
        EXPECT_GE(client.height, 32);
        EXPECT_LT(client.height, 64);
        EXPECT_TRUE(isAbove(window));

        // No file exists while the program runs, so the values read below were written by its
        // exit.
        EXPECT_FALSE(fs::exists(settingsFile()));
        EXPECT_EQ(m_program->terminate(), 0);
        const IniValues values = ReadIni(settingsFile());
        // Comparing whole maps also fails on an extra name or section, not just on a wrong value.
        EXPECT_EQ(values,
            (IniValues { { "Base Settings/foreground", "1" }, { "Base Settings/print", "1" },
                { "Base Settings/time", "3" }, { "Base Settings/window", "1" } }));
    }

    TEST_F(ZentakProgramTest, StoredValuesAreReadBackAndForegroundZeroMeansNormalStacking)
    {
        // All four values differ from the defaults of 3, 1, 1 and 1, so one that was ignored on
        // loading shows up in the comparison.
        writeSettings("[Base%20Settings]\ntime=7\nwindow=0\nprint=0\nforeground=0\n");
        start();
        const unsigned long window = waitForFramedMainWindow();
        ASSERT_NE(window, 0u);
        EXPECT_FALSE(isAbove(window));
        EXPECT_EQ(m_program->terminate(), 0);
        const IniValues values = ReadIni(settingsFile());
        EXPECT_EQ(values,
            (IniValues { { "Base Settings/foreground", "0" }, { "Base Settings/print", "0" },
                { "Base Settings/time", "7" }, { "Base Settings/window", "0" } }));
    }

    TEST_F(ZentakProgramTest, PopupOpensAtTheClickAndOnShiftF10AtTheToolbarCornerPlusFive)
    {
        start();
        const unsigned long window = waitForFramedMainWindow();
        ASSERT_NE(window, 0u);
        const Geometry client = geometry(window);

        // The two offsets differ from each other and from the 5 used for the keyboard, so swapped
        // axes or a menu placed at the corner would be noticed.
        const int clickX = client.x + 9, clickY = client.y + 20;
        run("xdotool mousemove " + std::to_string(clickX) + " " + std::to_string(clickY) + " click 3");
        std::optional<Geometry> popup = waitForPopup(window);
        ASSERT_TRUE(popup.has_value());
        EXPECT_EQ(popup->x, clickX);
        EXPECT_EQ(popup->y, clickY);
        run("xdotool key Escape");
        waitForPopupToClose(window);

        activate(window);
        run("xdotool key shift+F10");
        popup = waitForPopup(window);
        ASSERT_TRUE(popup.has_value());
        EXPECT_EQ(popup->x, client.x + 5);
        EXPECT_EQ(popup->y, client.y + 5);
        run("xdotool key Escape");
        waitForPopupToClose(window);
        EXPECT_TRUE(m_program->running());
    }

    TEST_F(ZentakProgramTest, PopupItemsToggleStackingOncePerChoiceAndSetTheArea)
    {
        start();
        const unsigned long window = waitForFramedMainWindow();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(isAbove(window));

        // The assertion leaves only the lambda: if the menu does not open, the test records a
        // failure and goes on with the next choice.
        auto choose = [&](const std::string& mnemonic) {
            activate(window);
            run("xdotool key shift+F10");
            ASSERT_TRUE(waitForPopup(window).has_value());
            run("xdotool key " + mnemonic);
            waitForPopupToClose(window);
        };
        // Each choice must flip the stacking exactly once: above, normal, above, normal. An item
        // that fired twice would end where it began, and the first wait would fail. The window
        // manager applies the change later, hence the polling.
        choose("f");
        EXPECT_TRUE(WaitUntil([&] { return !isAbove(window); }));
        choose("f");
        EXPECT_TRUE(WaitUntil([&] { return isAbove(window); }));
        choose("f");
        EXPECT_TRUE(WaitUntil([&] { return !isAbove(window); }));
        choose("c");

        EXPECT_EQ(m_program->terminate(), 0);
        const IniValues values = ReadIni(settingsFile());
        // at() throws when the name is missing, which googletest reports as a failure of this
        // test.
        EXPECT_EQ(values.at("Base Settings/foreground"), "0");
        EXPECT_EQ(values.at("Base Settings/window"), "0");
    }

    TEST_F(ZentakProgramTest, ChoicesOfOneRunAreTheSettingsOfTheNext)
    {
        start();
        unsigned long window = waitForMainWindow();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitUntil([&] { return frameExtents(window).has_value(); }));
        for (const char* mnemonic : { "f", "c" }) {
            activate(window);
            run("xdotool key shift+F10");
            ASSERT_TRUE(waitForPopup(window).has_value());
            run(std::string("xdotool key ") + mnemonic);
            waitForPopupToClose(window);
        }
        // Closed through the window manager, as a user closes it.
        activate(window);
        run("xdotool key alt+F4");
        EXPECT_EQ(m_program->waitForExit(), 0);

        // Uses the same settings folder as the first run, which has already ended and written its
        // file.
        start();
        window = waitForMainWindow();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitUntil([&] { return frameExtents(window).has_value(); }));
        EXPECT_FALSE(isAbove(window));
        EXPECT_EQ(m_program->terminate(), 0);
        const IniValues values = ReadIni(settingsFile());
        EXPECT_EQ(values,
            (IniValues { { "Base Settings/foreground", "0" }, { "Base Settings/print", "1" },
                { "Base Settings/time", "3" }, { "Base Settings/window", "0" } }));
    }

    TEST_F(ZentakProgramTest, GarbageSettingsFileGivesTheDefaultsAndIsReplaced)
    {
        std::string garbage;
        // Gives the same bytes on each run, beginning with 13 and 252. The factor is odd, so 512
        // steps produce each byte value exactly twice, including zero, line breaks, brackets and
        // equals signs.
        for (int i = 0; i < 512; ++i)
            garbage += static_cast<char>((i * 7919 + 13) % 256);
        // The header lacks its closing bracket, so time=5 belongs to no valid section; the 3
        // expected below shows that it was not taken.
        writeSettings("[Base%20Settings\ntime=5\n" + garbage);
        start();
        const unsigned long window = waitForFramedMainWindow();
        ASSERT_NE(window, 0u);
        EXPECT_TRUE(isAbove(window));
        EXPECT_EQ(m_program->terminate(), 0);
        const IniValues values = ReadIni(settingsFile());
        EXPECT_EQ(values,
            (IniValues { { "Base Settings/foreground", "1" }, { "Base Settings/print", "1" },
                { "Base Settings/time", "3" }, { "Base Settings/window", "1" } }));
    }

    TEST_F(ZentakProgramTest, UnregisterRemovesTheSettingsAndTheEmptyFolder)
    {
        writeSettings("[Base%20Settings]\ntime=7\n");
        start({ "/Unregister" });
        // The confirmation is a message box captioned with the program's name.
        const unsigned long box = waitForMainWindow();
        ASSERT_NE(box, 0u);
        // Checked while the box is still open: the removal comes before the confirmation is
        // answered.
        EXPECT_FALSE(fs::exists(settingsFile()));
        EXPECT_FALSE(fs::exists(settingsFile().parent_path()));
        activate(box);
        run("xdotool key Return");
        EXPECT_EQ(m_program->waitForExit(), 0);
        // The exit writes nothing back.
        EXPECT_FALSE(fs::exists(settingsFile().parent_path()));
    }

    TEST_F(ZentakProgramTest, F1OpensTheHelpAndShiftF1DoesNothing)
    {
        start();
        const unsigned long window = waitForFramedMainWindow();
        ASSERT_NE(window, 0u);

        activate(window);
        run("xdotool key shift+F1");
        // That nothing happens cannot be polled for, so a fixed pause gives a wrongly opened
        // window time to appear.
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(visibleWindows("--name 'ヘルプ'").empty());
        EXPECT_EQ(visibleWindows("--class zentak"), std::vector<unsigned long> { window });

        activate(window);
        run("xdotool key F1");
        EXPECT_TRUE(WaitUntil([&] { return visibleWindows("--name '^Zentak ヘルプ$'").size() == 1; }));
        EXPECT_EQ(m_program->terminate(), 0);
    }

    TEST_F(ZentakProgramTest, FileOnTheCommandLineOpensOrIsReportedMissing)
    {
        const fs::path picture = m_configHome / "shot.bmp";
        // The temporary stream closes the file at the end of the statement, before the program
        // starts. Two bytes are no complete picture: the test asks only that the window shows and
        // the program keeps running.
        std::ofstream(picture) << "BM";
        start({ picture.string() });
        const unsigned long window = waitForMainWindow();
        ASSERT_NE(window, 0u);
        EXPECT_TRUE(m_program->running());
        EXPECT_EQ(m_program->terminate(), 0);

        start({ (m_configHome / "missing.bmp").string() });
        // The report is a message box captioned with the program's name; the
        // program ends once it is closed.
        const unsigned long box = waitForMainWindow();
        ASSERT_NE(box, 0u);
        std::this_thread::sleep_for(200ms);
        activate(box);
        run("xdotool key Return");
        // Return is sent again on each round while a box is visible, in case an earlier key came
        // before the box could take it. running() collects the exit code once the program ends,
        // and waitForExit() then returns the saved one.
        WaitUntil([&] {
            const auto boxes = visibleWindows("--name '^Zentak$'");
            if (!boxes.empty())
                run("xdotool windowactivate --sync " + std::to_string(boxes.front()) + " key Return");
            return !m_program->running();
        });
        EXPECT_EQ(m_program->waitForExit(), 1);
    }

    TEST_F(ZentakProgramTest, PrintSwitchEndsWithoutShowingTheWindow)
    {
        const fs::path picture = m_configHome / "shot.bmp";
        std::ofstream(picture) << "BM";
        start({ "/p", picture.string() });
        // A timeout would give -1, so 0 also shows that the program ended by itself.
        EXPECT_EQ(m_program->waitForExit(), 0);
        EXPECT_TRUE(visibleWindows("--class zentak").empty());
        // The run loaded the settings, so its exit wrote them.
        EXPECT_EQ(ReadIni(settingsFile()).at("Base Settings/time"), "3");
    }

    // Without a window manager no frame widths are ever set, so waitForFramedMainWindow() would
    // time out here; tests use waitForMainWindow() instead.
    class ZentakWithoutWindowManagerTest : public ZentakProgramTest {
    protected:
        void SetUp() override { startDesktop(false); }
    };

    TEST_F(ZentakWithoutWindowManagerTest, CompactWindowIsItsClientAreaAtTheTopRight)
    {
        start();
        const unsigned long window = waitForMainWindow();
        ASSERT_NE(window, 0u);
        Geometry client;
        // No frame signals that the window has been placed, so its position is polled: a client
        // area 180 wide must reach x 1100. The last reading stays in client for the checks below,
        // and an unreadable window sums to -2, which cannot match.
        ASSERT_TRUE(WaitUntil([&] {
            client = geometry(window);
            return client.x + client.width == kScreenWidth;
        }));
        EXPECT_EQ(client.y, 0);
        EXPECT_GT(client.width, 4 * 32);
        EXPECT_GE(client.height, 32);
        EXPECT_EQ(m_program->terminate(), 0);
    }

} // namespace
} // namespace zentak::testing
