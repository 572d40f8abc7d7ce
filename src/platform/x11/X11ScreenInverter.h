#pragma once

#include <vector>

#include <X11/Xlib.h>

#include "platform/ScreenInverter.h"
#include "platform/x11/X11Connection.h"

namespace zentak::platform::x11 {

// Inverts pixels straight on the root window with IncludeInferiors, so the
// feedback lies over every program's windows, not under them.
class X11ScreenInverter final : public ScreenInverter {
public:
    explicit X11ScreenInverter(X11Connection& connection);
    ~X11ScreenInverter() override;
    X11ScreenInverter(const X11ScreenInverter&) = delete;
    X11ScreenInverter& operator=(const X11ScreenInverter&) = delete;

    void invertPolyline(const std::vector<Point>& points) override;
    void invertRectangleOutline(const Rect& rect) override;
    void flush() override;

private:
    void invert(const std::vector<Rect>& spans);

    Display* m_display;
    Window m_root;
    GC m_gc;
    Rect m_screen;
};

} // namespace zentak::platform::x11
