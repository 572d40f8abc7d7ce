/*
 * Drives CMainFrame through fakes of its window, toolbar, popup menu and help display. Most tests
 * call create first, which builds the frame, puts it on the router and runs OnCreate. Input then
 * arrives through toolBar.listener, the router or a direct call, and the outcome is read from the
 * fakes and the settings. The frame works on the fixture's own settings object, so a test can
 * change a setting between two calls and the frame sees it.
 */
#include "capture/CMainFrame.h"

#include <gtest/gtest.h>

#include "fakes/FakeHelpDisplay.h"
#include "fakes/FakePopupMenuPresenter.h"
#include "fakes/FakeToolBarControl.h"
#include "fakes/FakeWindowOperations.h"
#include "res/Strings.h"

namespace zentak::capture {
namespace {

    using platform::Point;
    using platform::Rect;
    using platform::ToolBarMessage;

    // A frame wired to fakes as the program wires it to the desktop: the frame
    // and the application on the router, the toolbar's popup on its own.
    class MainFrameFixture : public ::testing::Test {
    protected:
        explicit MainFrameFixture(app::ScreenMetrics screen = { 1280, 1024, 1, 23 })
            : metrics(screen)
        {
            // The toggle and area tests count on these values: the window starts on top and the
            // window area starts selected.
            settings.time = 3;
            settings.window = 1;
            settings.print = 1;
            settings.foreground = 1;
        }

        // Building the frame here, not in the constructor, lets a test prepare settings and fakes
        // first. The router takes the address of a part of the frame, so attaching has to come
        // after emplace.
        CMainFrame& create()
        {
            frame.emplace(CMainFrame::Platform { window, toolBar, popup, help }, settings, metrics, router);
            router.attach(app::RouteSlot::Frame, &frame->commands());
            router.attach(app::RouteSlot::View, &view);
            // ASSERT cannot be used in a function that returns a value, so a failed creation is
            // recorded and the test goes on.
            EXPECT_EQ(frame->OnCreate(), 0);
            return *frame;
        }

        // Opens the popup from the toolbar at `point` and chooses `command`.
        void choose(res::CommandId command, Point point = { 1200, 30 })
        {
            // The fake menu answers with this choice while onContextMenu runs, so it has to be set
            // before the call.
            popup.choice = res::ToNumber(command);
            toolBar.listener->onContextMenu(point);
        }

        // Positions also count the entry with command 0: always-on-top is 0, window area 2 and
        // client area 3.
        bool itemChecked(std::size_t position) const { return popup.entries.at(position).checked; }

        app::CaptureSettings settings;
        app::ScreenMetrics metrics;
        app::CommandRouter router;
        app::CommandTarget view;
        // Declared before the window fake, which keeps its address and so must not outlive it.
        fakes::EventLog log;
        fakes::FakeWindowOperations window { &log };
        fakes::FakeToolBarControl toolBar;
        fakes::FakePopupMenuPresenter popup;
        fakes::FakeHelpDisplay help;
        // Declared last, so it is destroyed first, while the settings, router and fakes it was
        // given still exist.
        std::optional<CMainFrame> frame;
    };

    TEST_F(MainFrameFixture, WindowIsMadeTopmostExactlyWhenForegroundIsSet)
    {
        create();
        // Any non-zero value counts as set, so 7 gives the same as 1. The style is worked out anew
        // on each call, which is why one frame can serve all three rows.
        for (const auto& [foreground, topmost] :
            { std::pair { 1, true }, std::pair { 0, false }, std::pair { 7, true } }) {
            settings.foreground = foreground;
            const platform::WindowStyle style = frame->PreCreateWindow();
            EXPECT_EQ(style.topmost, topmost) << foreground;
            EXPECT_TRUE(style.caption && style.systemMenu && style.minimizeBox);
            EXPECT_FALSE(style.maximizeBox || style.sizingBorder || style.menuBar);
        }
    }

    TEST_F(MainFrameFixture, CreationShowsTheCaptureSetWithToolTipsAndTheTitle)
    {
        create();
        EXPECT_EQ(window.title, "Zentak");
        // The loop below indexes five buttons, so a shorter list has to end the test.
        ASSERT_EQ(toolBar.buttons.size(), 5u);
        // These are literal numbers, not res constants, so a changed constant fails here. The 0 in
        // fourth place is the separator, which has neither tooltip nor image.
        const std::uint16_t commands[] = { 32774, 32773, 32797, 0, 57664 };
        const char* tips[] = { "矩形ｷｬﾌﾟﾁｬ", "ｳｨﾝﾄﾞｳｷｬﾌﾟﾁｬ", "ﾀｲﾏｰｷｬﾌﾟﾁｬ", "", "ﾊﾞｰｼﾞｮﾝ情報" };
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(toolBar.buttons[i].command, commands[i]);
            EXPECT_EQ(toolBar.buttons[i].toolTip, tips[i]);
            EXPECT_EQ(toolBar.buttons[i].image != nullptr, commands[i] != 0);
        }
        EXPECT_EQ(toolBar.buttonWidth, 32);
        EXPECT_EQ(toolBar.buttonHeight, 32);
        EXPECT_TRUE(toolBar.toolTips);
        EXPECT_TRUE(toolBar.fixedSize);
    }

    TEST_F(MainFrameFixture, FailingButtonSetFailsCreation)
    {
        toolBar.failLoading = true;
        // create() expects OnCreate to return 0, so this test builds its own frame on the same
        // fakes and leaves it off the route.
        CMainFrame failing(CMainFrame::Platform { window, toolBar, popup, help }, settings, metrics, router);
        EXPECT_EQ(failing.OnCreate(), -1);
    }

    struct CompactCase {
        const char* name;
        app::ScreenMetrics metrics;
        Rect expected; // with the fake bar's natural size of 4 x 39 + 8 + 4 = 168 by 43
    };

    class CompactFormTest : public MainFrameFixture, public ::testing::WithParamInterface<CompactCase> {
    protected:
        // GetParam already works in the constructor, which is needed because the base class takes
        // the metrics when it is built.
        CompactFormTest()
            : MainFrameFixture(GetParam().metrics)
        {
        }
    };

    TEST_P(CompactFormTest, HoldsCaptionAndToolbarAtTheTopRight)
    {
        create();
        // The expected rectangles are worked out from this size, so it is checked before them.
        ASSERT_EQ(toolBar.naturalSize(), (platform::ScreenSize { 168, 43 }));
        EXPECT_EQ(frame->m_rcFit, GetParam().expected);
        EXPECT_EQ(window.rect, GetParam().expected);
        EXPECT_EQ(window.rect.right, GetParam().metrics.cxScreen);
        EXPECT_EQ(window.rect.top, 0);
    }

    // Width is the bar plus two borders; height is caption plus two borders plus bar. For openbox
    // the left edge is 1280 - 2 - 168 = 1110 and the bottom is 19 + 2 + 43 = 64.
    INSTANTIATE_TEST_SUITE_P(Screens, CompactFormTest,
        ::testing::Values(
            CompactCase { "openbox", { 1280, 1024, 1, 19 }, { 1280 - 2 - 168, 0, 1280, 19 + 2 + 43 } },
            CompactCase { "thickFrame", { 1920, 1080, 3, 18 }, { 1920 - 6 - 168, 0, 1920, 18 + 6 + 43 } },
            CompactCase { "noWindowManager", { 800, 600, 0, 0 }, { 800 - 168, 0, 800, 43 } }),
        [](const ::testing::TestParamInfo<CompactCase>& info) { return std::string(info.param.name); });

    TEST_F(MainFrameFixture, PopupCheckMarksFollowTheSettings)
    {
        create();
        struct Case {
            int foreground, window;
            bool onTop, windowArea, clientArea;
        };
        // Non-zero settings count as set, so 7 and 5 act like 1. In each row exactly one of the
        // two area items is checked, since both follow the one window setting.
        for (const Case& c : { Case { 1, 1, true, true, false }, Case { 0, 0, false, false, true },
                 Case { 7, 5, true, true, false }, Case { 0, 1, false, true, false } }) {
            settings.foreground = c.foreground;
            settings.window = c.window;
            toolBar.listener->onContextMenu({ 10, 20 });
            EXPECT_EQ(itemChecked(0), c.onTop);
            EXPECT_EQ(itemChecked(2), c.windowArea);
            EXPECT_EQ(itemChecked(3), c.clientArea);
            // The toolbar keeps the same three states as menu flags, 8 for checked and 0 for
            // unchecked, and they must agree with what the popup shows.
            EXPECT_EQ(frame->m_wndToolBar.m_nCheckAlwaysOnTop, c.onTop ? 8u : 0u);
            EXPECT_EQ(frame->m_wndToolBar.m_nCheckWindowArea, c.windowArea ? 8u : 0u);
            EXPECT_EQ(frame->m_wndToolBar.m_nCheckClientArea, c.clientArea ? 8u : 0u);
        }
    }

    TEST_F(MainFrameFixture, PopupShowsTheSettingsMenuAtTheClick)
    {
        create();
        toolBar.listener->onContextMenu({ 1190, 37 });
        EXPECT_EQ(popup.shownAt, (Point { 1190, 37 }));
        ASSERT_EQ(popup.entries.size(), 7u);
        EXPECT_EQ(popup.entries[0].text, "常に前面に表示(&F)");
        EXPECT_EQ(popup.entries[1].command, 0);
        EXPECT_EQ(popup.entries[5].command, 57606);
        EXPECT_EQ(popup.entries[6].text, "背景色の設定(&B)");
    }

    TEST_F(MainFrameFixture, ShiftF10OpensThePopupAtTheToolbarCornerPlusFive)
    {
        create();
        // The popup opens 5 pixels right of and below this origin: 1111 + 5 = 1116 and 21 + 5 =
        // 26.
        toolBar.origin = { 1111, 21 };
        using Kind = ToolBarMessage::Kind;
        // 0x79 is the virtual key code of F10, and the last member says whether Shift is down.
        // True is returned when the message opened the popup; a ContextMenu message needs neither
        // key nor Shift.
        EXPECT_TRUE(toolBar.listener->preTranslateMessage({ Kind::KeyDown, 0x79, true }));
        EXPECT_EQ(popup.shownAt, (Point { 1116, 26 }));
        EXPECT_TRUE(toolBar.listener->preTranslateMessage({ Kind::SystemKeyDown, 0x79, true }));
        EXPECT_TRUE(toolBar.listener->preTranslateMessage({ Kind::ContextMenu, 0, false }));
        EXPECT_EQ(popup.openings, 3);

        // Each of these misses one condition: Shift, the key or the kind of message. They return
        // false and the count of openings stays at 3.
        EXPECT_FALSE(toolBar.listener->preTranslateMessage({ Kind::KeyDown, 0x79, false }));
        EXPECT_FALSE(toolBar.listener->preTranslateMessage({ Kind::KeyDown, 0x78, true }));
        EXPECT_FALSE(toolBar.listener->preTranslateMessage({ Kind::Other, 0x79, true }));
        EXPECT_EQ(popup.openings, 3);
    }

    TEST_F(MainFrameFixture, AlwaysOnTopItemTogglesOncePerChoice)
    {
        create();
        // The setting starts at 1, so the first choice turns it off. A choice handled twice would
        // leave the setting where it was, and placeCalls would grow by more than one.
        choose(res::ID_ALWAYS_ON_TOP);
        EXPECT_EQ(settings.foreground, 0);
        EXPECT_FALSE(window.topmost);
        EXPECT_EQ(window.placeCalls, 1);

        choose(res::ID_ALWAYS_ON_TOP);
        EXPECT_EQ(settings.foreground, 1);
        EXPECT_TRUE(window.topmost);
        EXPECT_EQ(window.placeCalls, 2);
    }

    TEST_F(MainFrameFixture, SetAlwaysOnTopWithTheCurrentValueChangesNothing)
    {
        create();
        // Creation may already have logged window calls, so the log is emptied to cover
        // SetAlwaysOnTop alone.
        log.clear();
        // The setting is written directly to equal the argument that follows. The call then finds
        // no difference and must leave the window untouched, without even showing it.
        settings.foreground = 1;
        frame->SetAlwaysOnTop(1);
        settings.foreground = 0;
        frame->SetAlwaysOnTop(0);
        EXPECT_TRUE(log.empty());
        EXPECT_FALSE(window.visible);

        // The setting is 0 at this point, so this is a real change: the window becomes topmost and
        // is shown as well.
        frame->SetAlwaysOnTop(1);
        EXPECT_EQ(log, fakes::EventLog { "topmost" });
        EXPECT_TRUE(window.visible);
        EXPECT_EQ(settings.foreground, 1);
    }

    TEST_F(MainFrameFixture, AreaItemsSetWindow)
    {
        create();
        choose(res::ID_AREA_CLIENT);
        EXPECT_EQ(settings.window, 0);
        choose(res::ID_AREA_WINDOW);
        EXPECT_EQ(settings.window, 1);
        // Choosing an area only changes the setting; the window is not placed again.
        EXPECT_EQ(window.placeCalls, 0);
    }

    TEST_F(MainFrameFixture, OtherPopupCommandsGoOnToTheFramesRoute)
    {
        create();
        int backColour = 0;
        // The popup's owner does not handle this command, so the choice travels on along the route
        // to the view's slot.
        view.addCommand(res::ID_BACK_COLOR, [&] { ++backColour; });
        choose(res::ID_BACK_COLOR);
        EXPECT_EQ(backColour, 1);
    }

    TEST_F(MainFrameFixture, ButtonsAndHelpReachTheFrame)
    {
        create();
        int about = 0;
        frame->SetAboutHandler([&] { ++about; });
        toolBar.listener->onButtonCommand(res::ToNumber(res::ID_APP_ABOUT));
        EXPECT_EQ(about, 1);
        EXPECT_TRUE(router.dispatch(res::ID_HELP));
        EXPECT_EQ(help.shown, 1);
        // No target on the route handles this id, so the router reports false.
        EXPECT_FALSE(router.dispatch(res::ID_CONTEXT_HELP));
    }

    TEST_F(MainFrameFixture, PendingFitTakesThePlaceOfTheNextPositionChange)
    {
        create();
        // The rectangle alone has no effect: while m_bFitPending is false, the proposed position
        // passes unchanged.
        frame->m_rcFit = { 10, 20, 300, 400 };
        Rect proposed { 0, 0, 50, 50 };
        frame->OnWindowPosChanging(proposed);
        EXPECT_EQ(proposed, (Rect { 0, 0, 50, 50 }));

        // With the flag set, the stored rectangle replaces the proposed one and the flag is
        // cleared, so it acts on a single position change.
        frame->m_bFitPending = true;
        frame->OnWindowPosChanging(proposed);
        EXPECT_EQ(proposed, (Rect { 10, 20, 300, 400 }));
        EXPECT_FALSE(frame->m_bFitPending);
    }

    TEST_F(MainFrameFixture, CursorsCarryTheirHotSpots)
    {
        create();
        ASSERT_TRUE(frame->m_hRectCursor && frame->m_hWindowCursor);
        EXPECT_EQ(frame->m_hRectCursor->hotX, 10);
        EXPECT_EQ(frame->m_hRectCursor->hotY, 10);
        EXPECT_EQ(frame->m_hRectCursor->pixel(10, 0), res::CursorPixel::Invert);
        EXPECT_EQ(frame->m_hWindowCursor->hotX, 15);
        EXPECT_EQ(frame->m_hWindowCursor->hotY, 15);
        EXPECT_EQ(frame->m_hWindowCursor->pixel(15, 15), res::CursorPixel::Black);
        EXPECT_EQ(frame->m_hWindowCursor->pixel(0, 0), res::CursorPixel::Transparent);
    }

} // namespace
} // namespace zentak::capture
