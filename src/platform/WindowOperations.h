#pragma once

#include <string_view>

#include "platform/Geometry.h"

namespace zentak::platform {

// How the main window looks when it is made: which parts of the frame it has
// and whether it starts above all other windows.
struct WindowStyle {
    bool caption = true;
    bool systemMenu = true;
    bool minimizeBox = true;
    bool maximizeBox = false;
    bool sizingBorder = false;
    bool topmost = false;
    bool menuBar = false;
};

// Operations on the main window. Rectangles are the window's outer
// rectangle in screen coordinates, the window manager's frame included.
class WindowOperations {
public:
    virtual ~WindowOperations() = default;

    virtual void setTitle(std::string_view title) = 0;
    virtual void moveWindow(const Rect& outer) = 0;
    virtual Rect windowRect() const = 0;
    // Puts the window above all others (true) or back into the normal
    // stacking (false), keeps its place and size, and shows it.
    virtual void placeTopmost(bool topmost) = 0;

    // Iconifies the window (a capture keeps it out of the way meanwhile).
    virtual void minimize() = 0;
    // Shows the window in its normal state again, from minimised or
    // maximised; the position change this makes passes through the frame's
    // position handling first.
    virtual void restore() = 0;
    virtual bool isMaximized() const = 0;
    // The picture form's frame (true): a sizing border and a maximise box;
    // or the compact form's (false): neither. Caption and minimise box stay.
    virtual void setPictureStyle(bool picture) = 0;
};

}  // namespace zentak::platform
