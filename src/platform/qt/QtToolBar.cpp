/*
 * Builds a row of icon buttons from a list and reports clicks, keys and menu requests to one
 * listener. Each button's action carries its command number as a property, by which applyToolTips
 * finds its entry in the stored list. With no listener set, clicks and requests have no effect.
 */
#include "platform/qt/QtToolBar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLayout>
#include <QPixmap>

namespace zentak::platform::qt {
namespace {

    const char* const kCommandProperty = "zentakCommand";

} // namespace

QtToolBar::QtToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

bool QtToolBar::setButtons(int buttonWidth, int buttonHeight, const std::vector<ToolButton>& buttons)
{
    // Images are loaded before the bar is touched, so a failed one returns false with the old
    // buttons still in place.
    std::vector<QPixmap> images;
    for (const ToolButton& button : buttons) {
        if (button.command == 0)
            continue;
        QPixmap image(button.image);
        if (!button.image || image.isNull())
            return false;
        images.push_back(image);
    }

    clear();
    setIconSize(QSize(buttonWidth, buttonHeight));
    auto image = images.begin();
    for (const ToolButton& button : buttons) {
        if (button.command == 0) {
            addSeparator();
            continue;
        }
        // Separators have no entry in images, so the iterator moves on for buttons alone.
        QAction* action = addAction(QIcon(*image++), QString());
        action->setProperty(kCommandProperty, button.command);
        const std::uint16_t command = button.command;
        connect(action, &QAction::triggered, this, [this, command] {
            if (m_listener)
                m_listener->onButtonCommand(command);
        });
    }
    m_buttons = buttons;
    applyToolTips();
    return true;
}

void QtToolBar::setBarStyle(bool toolTips, bool fixedSize)
{
    m_toolTips = toolTips;
    setMovable(!fixedSize);
    applyToolTips();
}

void QtToolBar::applyToolTips()
{
    for (QAction* action : actions()) {
        const QVariant command = action->property(kCommandProperty);
        // Separators carry no command property.
        if (!command.isValid())
            continue;
        // The actions have no text to fall back on, so an empty tip shows nothing.
        for (const ToolButton& button : m_buttons)
            if (button.command == command.toUInt())
                action->setToolTip(m_toolTips ? QString::fromStdString(button.toolTip) : QString());
    }
}

ScreenSize QtToolBar::naturalSize() const
{
    // Style and layout are brought up to date first, so the size hint also holds before the bar is
    // shown.
    const_cast<QtToolBar*>(this)->ensurePolished();
    if (layout())
        layout()->activate();
    const QSize size = sizeHint();
    return { size.width(), size.height() };
}

Point QtToolBar::clientOrigin() const
{
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    return { origin.x(), origin.y() };
}

bool QtToolBar::forwardMessage(const ToolBarMessage& message)
{
    return m_listener && m_listener->preTranslateMessage(message);
}

void QtToolBar::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting keeps the event from going on to the parent, even with no listener.
    event->accept();
    if (!m_listener)
        return;
    // A mouse request passes its screen position; another reason goes as a message without one.
    if (event->reason() == QContextMenuEvent::Mouse)
        m_listener->onContextMenu({ event->globalPos().x(), event->globalPos().y() });
    else
        m_listener->preTranslateMessage({ ToolBarMessage::Kind::ContextMenu, 0, false });
}

} // namespace zentak::platform::qt
