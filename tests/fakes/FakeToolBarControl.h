/*
 * Stores what a toolbar is given and works out its size from plain numbers that a test can change.
 * The listener is only kept; the test calls it itself to play a click.
 */
#pragma once

#include "platform/ToolBarControl.h"

namespace zentak::fakes {

// A toolbar whose natural size is a fixed number of pixels per button and
// per separator, like a real bar's layout.
class FakeToolBarControl : public platform::ToolBarControl {
public:
    void setListener(platform::ToolBarListener* l) override { listener = l; }
    bool setButtons(int width, int height, const std::vector<platform::ToolButton>& set) override
    {
        // A failed load leaves the earlier buttons and sizes as they were.
        if (failLoading)
            return false;
        buttonWidth = width;
        buttonHeight = height;
        buttons = set;
        return true;
    }
    void setBarStyle(bool tips, bool fixed) override
    {
        toolTips = tips;
        fixedSize = fixed;
    }
    platform::ScreenSize naturalSize() const override
    {
        int width = 2 * margin;
        // Command 0 marks a separator. With the default spacing, two 16-pixel buttons and a
        // separator give 4 + 23 + 23 + 8 = 58 pixels.
        for (const platform::ToolButton& button : buttons)
            width += button.command == 0 ? separatorWidth : buttonWidth + buttonPadding;
        return { width, buttonHeight + buttonPadding + 2 * margin };
    }
    // The origin is a preset value and does not follow from the layout.
    platform::Point clientOrigin() const override { return origin; }

    platform::ToolBarListener* listener = nullptr;
    std::vector<platform::ToolButton> buttons;
    int buttonWidth = 0;
    int buttonHeight = 0;
    bool toolTips = false;
    bool fixedSize = false;
    bool failLoading = false;
    int margin = 2;
    int buttonPadding = 7;
    int separatorWidth = 8;
    platform::Point origin { 1000, 21 };
};

} // namespace zentak::fakes
