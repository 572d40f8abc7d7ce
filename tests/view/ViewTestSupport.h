/*
 * Supplies the shared set-up for view tests: a drawing target that records instead of painting,
 * and a fixture that joins the real frame, document and view to fakes. The constructor builds the
 * frame, then the document, then the view that refers to both, and registers the commands of the
 * frame and the view with one router. Tests steer the fakes through public members and read
 * results from the same place. A restore of the fake window runs the frame's position handler at
 * once, so a pending fit shows up in the window's rectangle without a message loop.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/CommandRouter.h"
#include "capture/CMainFrame.h"
#include "doc/CZentakDoc.h"
#include "fakes/EventLog.h"
#include "fakes/FakeColorChooser.h"
#include "fakes/FakeHelpDisplay.h"
#include "fakes/FakeMessageBox.h"
#include "fakes/FakePopupMenuPresenter.h"
#include "fakes/FakeScreenGrabber.h"
#include "fakes/FakeScrollView.h"
#include "fakes/FakeToolBarControl.h"
#include "fakes/FakeWaitCursor.h"
#include "fakes/FakeWindowOperations.h"
#include "res/ToolBars.h"
#include "view/CZentakView.h"

namespace zentak::view::testing {

// A drawing target that remembers what it was asked to paint.
class RecordingTarget : public image::DrawingTarget {
public:
    struct Call {
        image::Rect destination;
        image::Rect source;
        bool oneToOne = false;
        std::int32_t pictureWidth = 0;
        std::int32_t pictureHeight = 0;
    };

    std::int32_t DrawDib(const image::PackedDibView& picture, const image::Rect& destination,
        const image::Rect& source, bool oneToOne) override
    {
        calls.push_back({ destination, source, oneToOne, picture.width(), picture.height() });
        // Reports every source row as drawn, so a caller that checks the result sees success.
        return source.height();
    }
    const image::ScreenPalette* SelectPalette(const image::ScreenPalette* palette, bool background) override
    {
        selections.push_back({ palette, background });
        // Behaves like a device context: the new palette goes in and the one it replaces comes
        // back. With `inUse` null the caller gets null, which is how a test plays a display
        // without a previous palette.
        const image::ScreenPalette* previous = inUse;
        inUse = palette;
        return previous;
    }
    void RealizePalette() override { ++realizations; }

    std::vector<Call> calls;
    std::vector<std::pair<const image::ScreenPalette*, bool>> selections;
    const image::ScreenPalette* inUse = nullptr;
    int realizations = 0;
};

// The main frame, the document and the view wired to fakes as the program
// wires them to the desktop: a 1280 x 1024 screen, d = 3, caption 23.
class ViewFixture {
public:
    explicit ViewFixture(app::ScreenMetrics screen = { 1280, 1024, 3, 23 })
        : metrics(screen)
        , grabber({ 0, 0, screen.cxScreen, screen.cyScreen })
    {
        frame.emplace(
            capture::CMainFrame::Platform { window, toolBar, popup, help }, settings, metrics, router);
        router.attach(app::RouteSlot::Frame, &frame->commands());
        frame->OnCreate();
        document.emplace(doc::DocumentServices { window, messages, waitCursor, bitmapKind }, std::string());
        view.emplace(CZentakView::Platform { scrollView, grabber, colors }, *document, *frame, metrics);
        router.attach(app::RouteSlot::View, &view->commands());
        view->OnInitialUpdate();
        // The real window applies a pending fit to the position change of
        // its restore; the fake does it right there.
        window.onRestore = [this] {
            // The handler takes the rectangle by reference and may change it, so a copy goes in
            // and the adjusted result is written back and recorded.
            platform::Rect proposed = window.rect;
            frame->OnWindowPosChanging(proposed);
            window.rect = proposed;
            restoredTo.push_back(proposed);
        };
    }

    // Makes the picture toolbar's natural width exactly `width` pixels.
    void setPictureToolBarWidth(int width)
    {
        // Solves the width for the separator, the one free quantity. With a margin of 2 and 5
        // buttons taking 36 each, a width of 200 leaves 200 - 4 - 180 = 16. A width below what the
        // buttons need makes it negative.
        const auto set = res::LoadToolBar(res::IDR_PICTURE_TOOLBAR);
        int buttons = 0;
        for (res::CommandId command : set->buttons)
            buttons += command == res::ID_SEPARATOR ? 0 : 1;
        toolBar.separatorWidth
            = width - 2 * toolBar.margin - buttons * (set->buttonWidth + toolBar.buttonPadding);
    }

    std::vector<std::string> titles() const
    {
        // Keeps the log's order and cuts the six characters of the prefix, so "title Zentak" gives
        // "Zentak".
        std::vector<std::string> found;
        for (const std::string& event : log)
            if (event.rfind("title ", 0) == 0)
                found.push_back(event.substr(6));
        return found;
    }

    app::CaptureSettings settings;
    app::ScreenMetrics metrics;
    app::CommandRouter router;
    // Declared before the window, which is given its address.
    fakes::EventLog log;
    fakes::FakeWindowOperations window { &log };
    fakes::FakeToolBarControl toolBar;
    fakes::FakePopupMenuPresenter popup;
    fakes::FakeHelpDisplay help;
    fakes::FakeMessageBox messages;
    fakes::FakeWaitCursor waitCursor;
    image::BitmapKind bitmapKind = 0;
    fakes::FakeScrollView scrollView;
    fakes::FakeScreenGrabber grabber;
    fakes::FakeColorChooser colors;
    std::vector<platform::Rect> restoredTo;
    // These three are optional so that the constructor can build them after the fakes are ready.
    // Members are destroyed in reverse order, so the view goes before the document and frame it
    // refers to, and the fakes go last.
    std::optional<capture::CMainFrame> frame;
    std::optional<doc::CZentakDoc> document;
    std::optional<CZentakView> view;
};

} // namespace zentak::view::testing
