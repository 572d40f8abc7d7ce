/*
 * Makes the main window and what runs in it on demand, and takes it down again. New and open
 * requests both go through createFrame, which builds once and afterwards only shows the window.
 * Window, popup and frame are assembled in local owners and moved into the members once the
 * frame's creation has succeeded, so a failure up to there leaves no frame behind. destroyFrame
 * takes things down in order of use, the users before what they use.
 */
#include "ProgramShell.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QMessageBox>

#include "platform/qt/QtToolBar.h"
#include "res/Accelerators.h"
#include "res/Strings.h"

namespace zentak {
namespace {

    // The length is passed along because a string_view need not end in a zero byte.
    QString FromUtf8(std::string_view text)
    {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    res::FileErrorCause CauseOf(int error)
    {
        switch (error) {
        case ENOENT:
            return res::FileErrorCause::FileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return res::FileErrorCause::BadPath;
        case EMFILE:
        case ENFILE:
            return res::FileErrorCause::TooManyOpenFiles;
        case EACCES:
        case EPERM:
            return res::FileErrorCause::AccessDenied;
        default:
            return res::FileErrorCause::Generic;
        }
    }

} // namespace

ProgramShell::ProgramShell(app::CZentakApp& application, app::CommandRouter& router,
    const app::ScreenMetrics& metrics, std::optional<platform::FrameExtents> frame,
    platform::qt::QtMessageBox& messages)
    : m_application(application)
    , m_router(router)
    , m_metrics(metrics)
    , m_expectedFrame(frame)
    , m_messages(messages)
    , m_help(
          FromUtf8(res::text::kHelpCaption), FromUtf8(res::text::kHelpText), FromUtf8(res::text::kHelpClose))
{
}

ProgramShell::~ProgramShell() { destroyFrame(); }

void ProgramShell::OnFileNew() { createFrame(true); }

// A false result does not mean there is no frame: one made here stays when the file then fails to
// open.
bool ProgramShell::OpenDocumentFile(const std::string& path, bool visible)
{
    if (!createFrame(visible))
        return false;
    // The document reads nothing from the file, but the file must open.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // errno still holds the cause from open here; another system call in between could change
        // it.
        m_messages.showExclamation(res::FileErrorText(CauseOf(errno), path));
        return false;
    }
    ::close(descriptor);
    return true;
}

bool ProgramShell::createFrame(bool visible)
{
    // A second call reuses the frame; passing false for visible does not hide a window already
    // shown.
    if (m_frame) {
        if (visible)
            m_window->show();
        return true;
    }
    // The capture reads and draws on the X display itself.
    auto x11 = std::make_unique<platform::x11::X11Connection>();
    if (!x11->isOpen()) {
        m_messages.showExclamation(res::text::kFailedToCreateEmptyDocument);
        return false;
    }
    auto window = std::make_unique<platform::qt::QtMainWindow>(m_expectedFrame);
    auto popup = std::make_unique<platform::qt::QtPopupMenu>(&window->toolBar());
    auto frame = std::make_unique<capture::CMainFrame>(
        capture::CMainFrame::Platform { *window, window->toolBar(), *popup, m_help },
        m_application.CaptureSettings, m_metrics, m_router);

    window->applyStyle(frame->PreCreateWindow());
    // Returning here destroys the locals in reverse order, so the frame goes before the popup and
    // the window it refers to.
    if (frame->OnCreate() == -1) {
        m_messages.showExclamation(res::text::kFailedToCreateEmptyDocument);
        return false;
    }

    for (const res::Accelerator& key : res::MainAccelerators()) {
        // Copied by value, since the handler runs long after the loop has ended.
        const res::CommandId command = key.command;
        window->addAccelerator(
            key.virtualKey, key.control, key.shift, [this, command] { m_router.dispatch(command); });
    }
    // Moving the unique_ptr later leaves the object where it is, so this pointer stays good in the
    // handler.
    capture::CMainFrame* frameLogic = frame.get();
    window->setPositionChangingHandler(
        [frameLogic](platform::Rect& proposed) { frameLogic->OnWindowPosChanging(proposed); });
    frame->SetAboutHandler([this] { showAbout(); });

    m_window = std::move(window);
    m_popup = std::move(popup);
    m_frame = std::move(frame);
    m_router.attach(app::RouteSlot::Frame, &m_frame->commands());
    // The document and the view, below the toolbar, and the capture logic.
    m_parts = std::make_unique<CaptureParts>(CaptureParts::Shared { *m_window, *m_frame,
        m_application.CaptureSettings, m_metrics, m_router, m_messages, m_application.m_nBitmapKind },
        std::move(x11));
    m_messages.setOwner(m_window.get());
    m_help.setOwner(m_window.get());
    if (visible) {
        m_window->show();
        m_window->activateWindow();
    }
    return true;
}

void ProgramShell::showAbout()
{
    QMessageBox::about(
        m_window.get(), FromUtf8(res::LoadString(res::IDS_SHEET_CAPTION)), FromUtf8(res::text::kAboutText));
}

// May run twice, by a call and again from the destructor: by then the resets find nothing and the
// window test skips the toolbar.
void ProgramShell::destroyFrame()
{
    // The document, the view and the capture logic go before the frame and
    // the window they work on.
    m_parts.reset();
    m_router.detach(app::RouteSlot::Frame);
    if (m_window)
        m_window->toolBar().setListener(nullptr);
    // Both were given the window as owner, so they let go of it before it is destroyed.
    m_messages.setOwner(nullptr);
    m_help.setOwner(nullptr);
    m_frame.reset();
    m_popup.reset();
    m_window.reset();
}

} // namespace zentak
