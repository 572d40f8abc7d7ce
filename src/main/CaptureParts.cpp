/*
 * Builds the document, then the view on it, then the two capture parts that work on the view, and
 * takes them down in reverse. The X11 helpers share one connection, declared before them in the
 * class so that it is destroyed after them.
 */
#include "CaptureParts.h"

namespace zentak {

CaptureParts::CaptureParts(Shared shared, std::unique_ptr<platform::x11::X11Connection> x11)
    : m_shared(shared)
    , m_x11(std::move(x11))
    , m_grabber(*m_x11)
    , m_inverter(*m_x11)
    , m_pointer(*m_x11)
    , m_windows(*m_x11)
    , m_pump(m_pointer)
    , m_imageView(new platform::qt::QtImageView)
{
    m_shared.window.setViewWidget(m_imageView);
    m_document = std::make_unique<doc::CZentakDoc>(
        doc::DocumentServices { m_shared.window, m_shared.messages, m_waitCursor, m_shared.bitmapKind });
    // The document is started before the view, which takes it by reference.
    m_document->OnNewDocument();
    m_view = std::make_unique<view::CZentakView>(
        view::CZentakView::Platform { *m_imageView, m_grabber, m_colorChooser }, *m_document, m_shared.frame,
        m_shared.metrics);
    m_tracker = std::make_unique<capture::CaptureTracker>(m_shared.frame,
        capture::CaptureTracker::Platform { m_pointer, m_inverter, m_windows, m_waitCursor },
        m_shared.settings, *m_view);
    m_timerCapture = std::make_unique<capture::TimerCapture>(m_shared.frame,
        capture::TimerCapture::Platform { m_timer, m_windows, m_shared.messages, m_waitCursor },
        m_shared.settings, *m_view);
    m_shared.router.attach(app::RouteSlot::View, &m_view->commands());
    m_view->OnInitialUpdate();
}

CaptureParts::~CaptureParts()
{
    // Off the route first: it was given a pointer to the view's commands, which must not be called
    // once the view is gone.
    m_shared.router.detach(app::RouteSlot::View);
    m_timerCapture.reset();
    m_tracker.reset();
    m_view.reset();
    m_document.reset();
    // The window still owns the view widget; it goes with the window.
}

} // namespace zentak
