/*
 * Maps window operations onto a Qt top-level window. Callers give and get outer rectangles while
 * Qt sizes the client area, so moveWindow and windowRect convert through frameExtents. The layout
 * holds the toolbar at index 0 and either the view or a stretch at index 1. An event filter on the
 * application offers key presses to the toolbar ahead of the focused widget. Leaving the minimised
 * state runs the position handler, which may move the window.
 */
#include "platform/qt/QtMainWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/qt/QtToolBar.h"

namespace zentak::platform::qt {
namespace {

    constexpr int kVirtualKeyF1 = 0x70;
    constexpr int kVirtualKeyF12 = 0x7B;

    // Gives 0 for a number outside both ranges; 0x74 gives Key_F1 + 4, which is Key_F5.
    int QtKeyOf(int virtualKey)
    {
        if (virtualKey >= 'A' && virtualKey <= 'Z')
            return Qt::Key_A + (virtualKey - 'A');
        if (virtualKey >= kVirtualKeyF1 && virtualKey <= kVirtualKeyF12)
            return Qt::Key_F1 + (virtualKey - kVirtualKeyF1);
        return 0;
    }

    // The reverse of QtKeyOf; 0 marks a key that eventFilter does not forward.
    std::uint16_t VirtualKeyOf(int qtKey)
    {
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
            return static_cast<std::uint16_t>('A' + (qtKey - Qt::Key_A));
        if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
            return static_cast<std::uint16_t>(kVirtualKeyF1 + (qtKey - Qt::Key_F1));
        return 0;
    }

} // namespace

QtMainWindow::QtMainWindow(std::optional<FrameExtents> expectedFrame)
    : m_expectedFrame(expectedFrame)
    , m_layout(new QVBoxLayout(this))
    , m_toolBar(new QtToolBar(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_toolBar);
    m_layout->addStretch(1);
    // Keys for the toolbar reach it wherever the focus is in this window.
    qApp->installEventFilter(this);
}

// The filter goes before QWidget's destructor deletes the toolbar it forwards to.
QtMainWindow::~QtMainWindow() { qApp->removeEventFilter(this); }

void QtMainWindow::applyStyle(const WindowStyle& style)
{
    // CustomizeWindowHint turns off the default title bar hints, so just the parts added below are
    // asked for.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (style.caption)
        flags |= Qt::WindowTitleHint;
    if (style.systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style.minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style.maximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    if (style.topmost)
        flags |= Qt::WindowStaysOnTopHint;
    // On a window already shown, this call would hide it.
    setWindowFlags(flags);
    m_fixedSize = !style.sizingBorder;
}

void QtMainWindow::setViewWidget(QWidget* view)
{
    // Index 1 is emptied first, whichever item holds it. An old view is deleted at once, so
    // pointers to it end here.
    if (m_view) {
        m_layout->removeWidget(m_view);
        delete m_view;
    } else {
        delete m_layout->takeAt(1); // the stretch that held the place
    }
    m_view = view;
    if (m_view) {
        m_view->setMinimumSize(0, 0);
        m_layout->addWidget(m_view, 1);
    } else {
        // A null view puts the stretch back, which keeps index 1 filled for the next call.
        m_layout->addStretch(1);
    }
}

void QtMainWindow::addAccelerator(int virtualKey, bool control, bool shift, std::function<void()> handler)
{
    QKeyCombination keys(static_cast<Qt::Key>(QtKeyOf(virtualKey)));
    Qt::KeyboardModifiers modifiers;
    if (control)
        modifiers |= Qt::ControlModifier;
    if (shift)
        modifiers |= Qt::ShiftModifier;
    auto* shortcut = new QShortcut(QKeySequence(QKeyCombination(modifiers, keys.key())), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(handler));
}

void QtMainWindow::setTitle(std::string_view title)
{
    setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
}

FrameExtents QtMainWindow::frameExtents() const
{
    // Once framed, the window manager's own report; before, what it said it
    // would give a window like this one.
    if (const QWindow* handle = windowHandle(); handle && isVisible()) {
        const QMargins margins = handle->frameMargins();
        // All-zero margins count as no report, and the expected extents are used instead.
        if (!margins.isNull())
            return { margins.left(), margins.right(), margins.top(), margins.bottom() };
    }
    return m_expectedFrame.value_or(FrameExtents {});
}

void QtMainWindow::moveWindow(const Rect& outer)
{
    const FrameExtents frame = frameExtents();
    // An outer width of 400 with 4 at each side leaves 392 for the client; a rectangle smaller
    // than the frame gives 0, not a negative size.
    const int width = std::max(0, outer.width() - frame.left - frame.right);
    const int height = std::max(0, outer.height() - frame.top - frame.bottom);
    if (m_fixedSize) {
        setFixedSize(width, height);
    } else {
        // An earlier setFixedSize left minimum and maximum equal; unless both are lifted, resize
        // stays held to that size.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(width, height);
    }
    // move() places the frame's top-left corner.
    move(outer.left, outer.top);
}

Rect QtMainWindow::windowRect() const
{
    const FrameExtents frame = frameExtents();
    // For a window, pos() is the frame's corner while width() and height() leave the frame out, so
    // the extents are added to the far edges alone.
    const QPoint corner = pos();
    return { corner.x(), corner.y(), corner.x() + frame.left + width() + frame.right,
        corner.y() + frame.top + height() + frame.bottom };
}

void QtMainWindow::setFlagInPlace(Qt::WindowType flag, bool on)
{
    // Changing a shown window's flags through QWidget would make a new X
    // window; the QWindow flag changes the window manager's hints on the
    // same one, and the widget is told without acting on it.
    if (QWindow* handle = windowHandle()) {
        handle->setFlag(flag, on);
        overrideWindowFlags(on ? windowFlags() | flag : windowFlags() & ~flag);
    } else {
        setWindowFlag(flag, on);
    }
}

void QtMainWindow::placeTopmost(bool topmost)
{
    setFlagInPlace(Qt::WindowStaysOnTopHint, topmost);
    show();
}

void QtMainWindow::minimize() { showMinimized(); }

void QtMainWindow::restore()
{
    showNormal();
    // Without a state change (the window was not minimised, or no window
    // manager iconified it) the position handling still gets its turn; a
    // second turn after the state change finds nothing pending.
    runPositionChanging();
}

void QtMainWindow::setPictureStyle(bool picture)
{
    // Kept for later moveWindow calls, which choose fixed or free sizing by it.
    m_fixedSize = !picture;
    if (picture) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
    setFlagInPlace(Qt::WindowMaximizeButtonHint, picture);
}

void QtMainWindow::runPositionChanging()
{
    if (!m_positionChanging)
        return;
    const Rect before = windowRect();
    // The handler edits a copy, so a rectangle it leaves unchanged causes no move.
    Rect proposed = before;
    m_positionChanging(proposed);
    if (!(proposed == before))
        moveWindow(proposed);
}

void QtMainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !m_positionChanging)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Becoming minimised, or going between normal and maximised, does not run the handler.
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
        runPositionChanging();
}

// The filter sees events of the whole application. This rejects objects that are not widgets, such
// as the QWindow that gets a key before its widget does, and widgets of other top-level windows
// such as dialogs.
bool QtMainWindow::isOwnWidget(QObject* object) const
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->window() == this;
}

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isOwnWidget(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        ToolBarMessage message;
        message.kind = key->modifiers() & Qt::AltModifier ? ToolBarMessage::Kind::SystemKeyDown
                                                          : ToolBarMessage::Kind::KeyDown;
        // Alt+F4 becomes SystemKeyDown with 0x73. A key outside A to Z and F1 to F12 gives 0 and
        // goes on to its widget; one the toolbar takes stops here.
        message.virtualKey = VirtualKeyOf(key->key());
        message.shiftDown = key->modifiers() & Qt::ShiftModifier;
        if (message.virtualKey != 0 && m_toolBar->forwardMessage(message))
            return true;
    }
    // The context-menu key, wherever the focus is outside the view, asks
    // the toolbar; the view shows its own.
    if (event->type() == QEvent::ContextMenu && isOwnWidget(watched)
        && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (!(m_view && (widget == m_view || m_view->isAncestorOf(widget)))
            && m_toolBar->forwardMessage({ ToolBarMessage::Kind::ContextMenu, 0, false }))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zentak::platform::qt
