#pragma once

#include <memory>

#include "X11EventPump.h"
#include "app/CaptureSettings.h"
#include "app/CommandRouter.h"
#include "app/ScreenMetrics.h"
#include "capture/CMainFrame.h"
#include "capture/CaptureTracker.h"
#include "capture/TimerCapture.h"
#include "doc/CZentakDoc.h"
#include "image/BitmapKind.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtColorChooser.h"
#include "platform/qt/QtImageView.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtPeriodicTimer.h"
#include "platform/qt/QtWaitCursor.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11DesktopWindows.h"
#include "platform/x11/X11PointerTracker.h"
#include "platform/x11/X11ScreenGrabber.h"
#include "platform/x11/X11ScreenInverter.h"
#include "view/CZentakView.h"

namespace zentak {

// What the document template makes beside the main frame: the document and
// the view, and the capture logic that hands its rectangles to the view,
// each over its real desktop implementation. Made once the frame has its
// compact form; the view takes its place below the toolbar and is on the
// command route until the parts are destroyed.
class CaptureParts {
public:
    struct Shared {
        platform::qt::QtMainWindow& window;
        capture::CMainFrame& frame;
        app::CaptureSettings& settings;
        const app::ScreenMetrics& metrics;
        app::CommandRouter& router;
        platform::MessageBox& messages;
        image::BitmapKind& bitmapKind;
    };

    // `x11` is an open connection to the display; the parts keep it.
    CaptureParts(Shared shared, std::unique_ptr<platform::x11::X11Connection> x11);
    ~CaptureParts();
    CaptureParts(const CaptureParts&) = delete;
    CaptureParts& operator=(const CaptureParts&) = delete;

    doc::CZentakDoc& document() { return *m_document; }
    view::CZentakView& view() { return *m_view; }

private:
    Shared m_shared;
    std::unique_ptr<platform::x11::X11Connection> m_x11;
    platform::x11::X11ScreenGrabber m_grabber;
    platform::x11::X11ScreenInverter m_inverter;
    platform::x11::X11PointerTracker m_pointer;
    platform::x11::X11DesktopWindows m_windows;
    X11EventPump m_pump;
    platform::qt::QtWaitCursor m_waitCursor;
    platform::qt::QtColorChooser m_colorChooser;
    platform::qt::QtPeriodicTimer m_timer;
    platform::qt::QtImageView* m_imageView; // owned by the main window
    std::unique_ptr<doc::CZentakDoc> m_document;
    std::unique_ptr<view::CZentakView> m_view;
    std::unique_ptr<capture::CaptureTracker> m_tracker;
    std::unique_ptr<capture::TimerCapture> m_timerCapture;
};

} // namespace zentak
