/*
 * Turns a polyline or a rectangle outline into pixel rectangles, clips them to the screen and
 * fills them on the root window with an inverting graphics context, so the same shape drawn twice
 * restores the pixels. Both shape calls end in invert(), which sends its requests without waiting,
 * while flush() waits for the server. The context lives as long as the object, so the display must
 * still be open when the destructor runs.
 */
#include "platform/x11/X11ScreenInverter.h"

#include "platform/InvertedShapes.h"

namespace zentak::platform::x11 {

X11ScreenInverter::X11ScreenInverter(X11Connection& connection)
    : m_display(connection.display())
    , m_root(connection.root())
    , m_screen { 0, 0, DisplayWidth(m_display, connection.screen()),
        DisplayHeight(m_display, connection.screen()) }
{
    XGCValues values {};
    // GXinvert flips the destination bits whatever the source colour is, so no foreground has to
    // be set.
    values.function = GXinvert;
    values.plane_mask = AllPlanes;
    values.subwindow_mode = IncludeInferiors;
    values.graphics_exposures = False;
    m_gc = XCreateGC(
        m_display, m_root, GCFunction | GCPlaneMask | GCSubwindowMode | GCGraphicsExposures, &values);
}

X11ScreenInverter::~X11ScreenInverter()
{
    XFreeGC(m_display, m_gc);
    XFlush(m_display);
}

void X11ScreenInverter::invertPolyline(const std::vector<Point>& points) { invert(polylinePixels(points)); }

void X11ScreenInverter::invertRectangleOutline(const Rect& rect) { invert(outlinePixels(rect)); }

// XSync returns once the server has handled the requests sent so far; False keeps events already
// queued.
void X11ScreenInverter::flush() { XSync(m_display, False); }

void X11ScreenInverter::invert(const std::vector<Rect>& spans)
{
    // Clipped to the screen first: X rectangles hold 16-bit coordinates, and
    // what lies off the screen is not drawn either time, so erasing stays exact.
    std::vector<XRectangle> rectangles;
    rectangles.reserve(spans.size());
    for (const Rect& span : spans) {
        // A span from x = -5 to 10 becomes 0 to 10, so the width sent is 10, not 15.
        const Rect r = span.intersected(m_screen);
        if (r.isEmpty())
            continue;
        rectangles.push_back({ static_cast<short>(r.left), static_cast<short>(r.top),
            static_cast<unsigned short>(r.width()), static_cast<unsigned short>(r.height()) });
    }
    if (rectangles.empty())
        return;
    XFillRectangles(m_display, m_root, m_gc, rectangles.data(), static_cast<int>(rectangles.size()));
    XFlush(m_display);
}

} // namespace zentak::platform::x11
