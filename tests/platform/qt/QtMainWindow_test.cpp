/*
 * Drives the real main window, toolbar and popup menu on a virtual X desktop and checks what Qt
 * and the X server report afterwards. The fixture measures the desktop, then builds the window,
 * the popup on its toolbar and the frame logic over both, and shows the window. Tests act through
 * the frame or directly on the window. Since the window manager answers asynchronously, they poll
 * for most results with a five second limit instead of reading them at once.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "capture/CMainFrame.h"
#include "fakes/FakeHelpDisplay.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtPopupMenu.h"
#include "platform/qt/QtTestEnvironment.h"
#include "platform/qt/QtToolBar.h"
#include "platform/x11/X11DesktopMetrics.h"

namespace zentak::platform::qt {
namespace {

    using zentak::testing::QtTestEnvironment;

    // GoogleTest takes ownership of the environment, so nothing deletes it here. Registering it
    // during static initialisation puts it in place before the tests run, and the desktop and
    // QApplication then exist before the first fixture is constructed.
    [[maybe_unused]] ::testing::Environment* const g_environment
        = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

    // The main window as the program makes it: metrics from the desktop, the
    // frame's logic over the Qt window, then shown.
    class QtMainWindowTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            x11::X11Connection connection(QtTestEnvironment::desktop().name());
            desktop = x11::X11DesktopMetrics(connection).read();
            // The window below is built with this measured frame, so setup stops when there is
            // none.
            ASSERT_TRUE(desktop.frame.has_value());
            metrics = app::MakeScreenMetrics(desktop);
            // Both are set before the frame is built from them. The topmost test relies on the
            // window starting above the others without asking for it.
            settings.foreground = 1;
            settings.window = 1;
            window = std::make_unique<QtMainWindow>(desktop.frame);
            popup = std::make_unique<QtPopupMenu>(&window->toolBar());
            frame = std::make_unique<capture::CMainFrame>(
                capture::CMainFrame::Platform { *window, window->toolBar(), *popup, help }, settings, metrics,
                router);
            // The style is applied and OnCreate has succeeded before the window is first shown.
            // After show() the native window exists, which is what lets the wait below dereference
            // windowHandle().
            window->applyStyle(frame->PreCreateWindow());
            ASSERT_EQ(frame->OnCreate(), 0);
            window->show();
            // The frame is known once the window manager has framed the window.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !window->windowHandle()->frameMargins().isNull(); }, 5000));
        }

        // Gives the frame's rectangle as position plus size. QRect::right() is then left + width -
        // 1, one less than the edge held in m_rcFit.
        QRect fitRect() const
        {
            const Rect& r = frame->m_rcFit;
            return QRect(r.left, r.top, r.width(), r.height());
        }

        // Asks the X server through the xprop program instead of Qt, so the answer is the state
        // the window really has and not a flag that Qt remembers.
        std::string netWmState()
        {
            return zentak::testing::runCommand(
                "xprop -id " + std::to_string(window->windowHandle()->winId()) + " _NET_WM_STATE",
                QtTestEnvironment::desktop().name());
        }

        // Members are destroyed in reverse order: frame first, then popup, then window. The frame
        // therefore goes before the objects it was built from, and the popup before the toolbar it
        // points to.
        DesktopGeometry desktop;
        app::ScreenMetrics metrics;
        app::CaptureSettings settings;
        app::CommandRouter router;
        fakes::FakeHelpDisplay help;
        std::unique_ptr<QtMainWindow> window;
        std::unique_ptr<QtPopupMenu> popup;
        std::unique_ptr<capture::CMainFrame> frame;
    };

    TEST_F(QtMainWindowTest, CompactWindowHoldsTheToolbarExactlyAtTheTopRight)
    {
        const QSize bar = window->toolBar().sizeHint();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == fitRect(); }, 5000))
            << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        // The virtual desktop is 1280 pixels wide, so its last column is 1279, and adding 1 to
        // QRect's inclusive right edge gives 1280.
        EXPECT_EQ(fitRect().right() + 1, 1280);
        EXPECT_EQ(fitRect().top(), 0);
        // No clipping and no gap: the client area is the toolbar at its natural size.
        EXPECT_EQ(window->size(), bar);
        EXPECT_EQ(window->toolBar().geometry(), QRect(QPoint(0, 0), bar));
        // windowRect() has to include the window manager's decoration, because m_rcFit was matched
        // with frameGeometry() above and not with the client size.
        EXPECT_EQ(window->windowRect(), frame->m_rcFit);
    }

    TEST_F(QtMainWindowTest, TopmostTogglesOnTheSameXWindow)
    {
        // A different id later would mean that the native window had been destroyed and made again
        // by the toggle.
        const WId before = window->windowHandle()->winId();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return netWmState().find("_NET_WM_STATE_ABOVE") != std::string::npos; }, 5000));
        frame->SetAlwaysOnTop(0);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return netWmState().find("_NET_WM_STATE_ABOVE") == std::string::npos; }, 5000));
        EXPECT_EQ(window->windowHandle()->winId(), before);
        frame->SetAlwaysOnTop(1);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return netWmState().find("_NET_WM_STATE_ABOVE") != std::string::npos; }, 5000));
        EXPECT_EQ(window->windowHandle()->winId(), before);
        // Qt's own flag has to agree with the state that was read from the X server.
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    }

    TEST_F(QtMainWindowTest, ViewSlotTakesTheRoomBelowTheToolbar)
    {
        auto* view = new QWidget;
        window->setViewWidget(view);
        const QSize bar = window->toolBar().sizeHint();
        // In the compact form the view has no height.
        QTest::qWait(50);
        // Nothing is expected to change here, so there is no condition to wait for. The short
        // pause lets pending layout work run before the sizes are read.
        EXPECT_EQ(window->size(), bar);
        EXPECT_EQ(view->height(), 0);

        Rect larger = frame->m_rcFit;
        // Moving the left edge by 100 with the right edge fixed adds 100 to the width, and moving
        // the bottom adds 200 to the height. The toolbar keeps its height, so the view gets all
        // 200.
        larger.left -= 100;
        larger.bottom += 200;
        window->moveWindow(larger);
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->height() == 200; }, 5000)) << view->height();
        EXPECT_EQ(view->width(), bar.width() + 100);
        EXPECT_EQ(view->y(), bar.height());
    }

    TEST_F(QtMainWindowTest, AcceleratorsRunTheirCommandsOnlyForTheirKeys)
    {
        std::vector<std::string> ran;
        // The two flags after the key code are control and shift. 0x70 is registered twice, with
        // and without shift, to show that the modifiers take part in the match.
        window->addAccelerator('P', true, false, [&] { ran.push_back("ctrl+P"); });
        window->addAccelerator(0x70, false, false, [&] { ran.push_back("F1"); });
        window->addAccelerator(0x70, false, true, [&] { ran.push_back("shift+F1"); });
        window->activateWindow();
        // Activation goes through the window manager, so the keys are sent only after it has
        // arrived.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000));
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_P);
        QTest::keyClick(window.get(), Qt::Key_F1);
        QTest::keyClick(window.get(), Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClick(window.get(), Qt::Key_F2);
        // Five clicks give three entries: plain P and F2 run nothing. The exact list also shows
        // that shift+F1 does not run the plain F1 command as well.
        EXPECT_EQ(ran, (std::vector<std::string> { "ctrl+P", "F1", "shift+F1" }));
    }

    TEST_F(QtMainWindowTest, ToolbarButtonsCarryImagesAndToolTips)
    {
        std::vector<QString> tips;
        for (QAction* action : window->toolBar().actions())
            if (!action->isSeparator()) {
                tips.push_back(action->toolTip());
                // value(0) gives an invalid size when the icon has no images, so an action without
                // a picture fails the comparison instead of reading past the list.
                EXPECT_EQ(action->icon().availableSizes().value(0), QSize(32, 32));
            }
        EXPECT_EQ(tips,
            (std::vector<QString> { QString::fromUtf8("矩形ｷｬﾌﾟﾁｬ"), QString::fromUtf8("ｳｨﾝﾄﾞｳｷｬﾌﾟﾁｬ"),
                QString::fromUtf8("ﾀｲﾏｰｷｬﾌﾟﾁｬ"), QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報") }));
        EXPECT_EQ(window->toolBar().iconSize(), QSize(32, 32));
    }

    TEST_F(QtMainWindowTest, PopupShowsCheckMarksAtThePoint)
    {
        const std::vector<MenuEntry> entries { { 32796, "常に前面に表示(&F)", true }, { 0, "", false },
            { 32793, "ｳｨﾝﾄﾞｳ領域(&W)", false }, { 32794, "ｸﾗｲｱﾝﾄ領域(&C)", true } };
        std::vector<bool> checked;
        QPoint shownAt;
        // track() does not return until the menu is closed, so the inspection is queued beforehand
        // and runs while the menu is open.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            shownAt = menu->pos();
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    checked.push_back(action->isChecked());
            // Index 2 counts the separator, so this is the entry with id 32793. Triggering it from
            // code does not count as a choice, and track() still returns nothing.
            menu->actions().at(2)->trigger();
            menu->close();
        });
        const std::optional<std::uint16_t> chosen = popup->track(entries, { 300, 200 });
        // Closed without a choice. (Choosing is driven through the real program.)
    EXPECT_EQ(chosen, std::nullopt);
        // Four entries give three values, because the one with id 0 and no text becomes a
        // separator and is skipped.
        EXPECT_EQ(checked, (std::vector<bool> { true, false, true }));
        EXPECT_EQ(shownAt, QPoint(300, 200));
    }

} // namespace
} // namespace zentak::platform::qt
