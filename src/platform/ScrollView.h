#pragma once

#include <cstdint>

#include "image/DrawingTarget.h"
#include "platform/ScreenSize.h"

namespace zentak::platform {

// The part of a repaint that the view's background fills.
class BackgroundSurface {
public:
    virtual ~BackgroundSurface() = default;
    // Fills the whole area being repainted with `color` (0x00BBGGRR).
    virtual void fillClipBox(std::uint32_t color) = 0;
};

// What the view window asks of the view's logic whenever part of it is
// repainted: first the background, then the picture, drawn at the logical
// origin, which the window has moved by the scroll position.
class ViewPaintHandler {
public:
    virtual ~ViewPaintHandler() = default;
    // True when the background was filled.
    virtual bool OnEraseBkgnd(BackgroundSurface& surface) = 0;
    virtual void OnDraw(image::DrawingTarget& target) = 0;
};

// The window in which the view scrolls its picture.
class ScrollView {
public:
    virtual ~ScrollView() = default;

    virtual void setPaintHandler(ViewPaintHandler* handler) = 0;
    // The scroll extent in pixels, one logical unit a pixel; a page step is
    // a tenth of the total and a line step a tenth of the page, per axis.
    virtual void setScrollSizes(ScreenSize total) = 0;
    // Erases and repaints the whole view soon.
    virtual void invalidate() = 0;
    // A drawing target over the main window's client area, for putting the
    // picture's palette in use outside a repaint.
    virtual image::DrawingTarget& clientTarget() = 0;
    // The view window's own handle, as the main frame names its active view
    // when it relays a palette change.
    virtual std::uint64_t windowId() const = 0;
};

} // namespace zentak::platform
