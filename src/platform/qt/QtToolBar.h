#pragma once

#include <QToolBar>

#include "platform/ToolBarControl.h"

namespace zentak::platform::qt {

// The main window's toolbar: one row of 32 x 32 image buttons with tool
// tips, neither movable nor floatable.
class QtToolBar : public QToolBar, public ToolBarControl {
    Q_OBJECT
public:
    explicit QtToolBar(QWidget* parent = nullptr);

    void setListener(ToolBarListener* listener) override { m_listener = listener; }
    bool setButtons(int buttonWidth, int buttonHeight, const std::vector<ToolButton>& buttons) override;
    void setBarStyle(bool toolTips, bool fixedSize) override;
    ScreenSize naturalSize() const override;
    Point clientOrigin() const override;

    // Hands a key or context-menu request meant for the bar to its owner;
    // true when the owner took it.
    bool forwardMessage(const ToolBarMessage& message);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void applyToolTips();

    ToolBarListener* m_listener = nullptr;
    std::vector<ToolButton> m_buttons;
    bool m_toolTips = true;
};

} // namespace zentak::platform::qt
