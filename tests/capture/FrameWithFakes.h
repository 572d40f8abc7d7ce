#pragma once

#include "app/CaptureSettings.h"
#include "app/CommandRouter.h"
#include "app/ScreenMetrics.h"
#include "capture/CMainFrame.h"
#include "fakes/EventLog.h"
#include "fakes/FakeHelpDisplay.h"
#include "fakes/FakePopupMenuPresenter.h"
#include "fakes/FakeToolBarControl.h"
#include "fakes/FakeWindowOperations.h"

namespace zentak::capture {

// A main frame, by default on a 1280 x 1024 screen with d 1 and a 23-pixel
// caption, over fakes that record what the capture does to the window in
// `log`.
struct FrameWithFakes {
    explicit FrameWithFakes(app::ScreenMetrics screen = { 1280, 1024, 1, 23 })
        : metrics(screen)
    {
    }

    app::CaptureSettings settings;
    app::ScreenMetrics metrics;
    app::CommandRouter router;
    fakes::EventLog log;
    fakes::FakeWindowOperations window { &log };
    fakes::FakeToolBarControl toolBar;
    fakes::FakePopupMenuPresenter popup;
    fakes::FakeHelpDisplay help;
    CMainFrame frame { CMainFrame::Platform { window, toolBar, popup, help }, settings, metrics, router };
};

} // namespace zentak::capture
