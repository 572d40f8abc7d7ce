/*
 * Builds a menu from the entries, runs it at a screen position and returns the chosen command, or
 * nothing when it is dismissed; command 0 marks a separator.
 */
#include "platform/qt/QtPopupMenu.h"

#include <QMenu>

namespace zentak::platform::qt {

std::optional<std::uint16_t> QtPopupMenu::track(const std::vector<MenuEntry>& entries, Point point)
{
    QMenu menu(m_owner);
    for (const MenuEntry& entry : entries) {
        if (entry.command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(entry.text));
        // Only a checked item is checkable, so unchecked ones show no box.
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        // The command travels in the action's data and is read back from the chosen one.
        action->setData(entry.command);
    }
    const QAction* chosen = menu.exec(QPoint(point.x, point.y));
    if (!chosen)
        return std::nullopt;
    return static_cast<std::uint16_t>(chosen->data().toUInt());
}

} // namespace zentak::platform::qt
