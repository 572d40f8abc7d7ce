#pragma once

#include "platform/PopupMenuPresenter.h"

class QWidget;

namespace zentak::platform::qt {

// A modal popup menu; checked entries show a check mark.
class QtPopupMenu : public PopupMenuPresenter {
public:
    explicit QtPopupMenu(QWidget* owner)
        : m_owner(owner)
    {
    }

    std::optional<std::uint16_t> track(const std::vector<MenuEntry>& entries, Point point) override;

private:
    QWidget* m_owner;
};

} // namespace zentak::platform::qt
