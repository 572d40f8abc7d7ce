#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/ScreenSize.h"

namespace zentak::platform {

struct ToolButton {
    std::uint16_t command = 0; // 0 for a separator
    const char* const* image = nullptr; // XPM rows
    std::string toolTip;
};

// A message bound for the toolbar, as far as its keyboard handling needs it.
struct ToolBarMessage {
    enum class Kind { KeyDown, SystemKeyDown, ContextMenu, Other };
    Kind kind = Kind::Other;
    std::uint16_t virtualKey = 0;
    bool shiftDown = false;
};

// What the toolbar reports to its owner.
class ToolBarListener {
public:
    virtual ~ToolBarListener() = default;
    // A button was pressed.
    virtual void onButtonCommand(std::uint16_t command) = 0;
    // The pointer asked for the context menu at `point` (screen coordinates).
    virtual void onContextMenu(Point point) = 0;
    // A key or context-menu message bound for the toolbar; true consumes it.
    virtual bool preTranslateMessage(const ToolBarMessage& message) = 0;
};

// The toolbar control at the top of the main window.
class ToolBarControl {
public:
    virtual ~ToolBarControl() = default;

    virtual void setListener(ToolBarListener* listener) = 0;
    // Replaces the buttons; false when the set cannot be shown.
    virtual bool setButtons(int buttonWidth, int buttonHeight, const std::vector<ToolButton>& buttons) = 0;
    // Tool tips on, and a bar that is neither dragged nor stretched.
    virtual void setBarStyle(bool toolTips, bool fixedSize) = 0;
    // Width and height of the bar laid out horizontally, unstretched.
    virtual ScreenSize naturalSize() const = 0;
    // The top-left corner of the bar's client area in screen coordinates.
    virtual Point clientOrigin() const = 0;
};

} // namespace zentak::platform
