#include "platform/x11/X11PointerTracker.h"

#include <chrono>
#include <thread>
#include <vector>

#include <X11/cursorfont.h>

#include "platform/x11/X11ErrorTrap.h"

namespace zentak::platform::x11 {
namespace {

    constexpr unsigned kPointerEvents = PointerMotionMask | ButtonPressMask | ButtonReleaseMask;

    // The window manager may still hold the pointer for a moment while it
    // minimises our window; the grab is retried for this long.
    constexpr auto kGrabPatience = std::chrono::milliseconds(1000);

    // A bitmap in X's own bitmap format: rows of whole bytes, first pixel in the
    // lowest bit.
    std::vector<char> packBits(const CursorImage& image, bool (*isSet)(std::uint32_t))
    {
        const int stride = (image.width + 7) / 8;
        std::vector<char> bits(static_cast<std::size_t>(stride) * image.height, 0);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (isSet(image.argb[static_cast<std::size_t>(y) * image.width + x]))
                    bits[static_cast<std::size_t>(y) * stride + x / 8] |= static_cast<char>(1 << (x % 8));
        return bits;
    }

    bool isOpaque(std::uint32_t argb) { return (argb >> 24) >= 0x80; }

    bool isDark(std::uint32_t argb)
    {
        const std::uint32_t r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
        return r * 299 + g * 587 + b * 114 < 128 * 1000;
    }

} // namespace

X11PointerTracker::X11PointerTracker(X11Connection& connection)
    : m_display(connection.display())
    , m_root(connection.root())
{
}

X11PointerTracker::~X11PointerTracker() { stopTracking(); }

bool X11PointerTracker::startTracking(const CursorImage& cursor, PointerListener& listener)
{
    stopTracking();
    m_cursor = makeCursor(cursor);

    int result = GrabNotViewable;
    const auto deadline = std::chrono::steady_clock::now() + kGrabPatience;
    for (;;) {
        result = XGrabPointer(
            m_display, m_root, False, kPointerEvents, GrabModeAsync, GrabModeAsync, 0, m_cursor, CurrentTime);
        const bool mayClear = result == AlreadyGrabbed || result == GrabFrozen || result == GrabNotViewable;
        if (result == GrabSuccess || !mayClear || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (result != GrabSuccess) {
        releaseCursor();
        return false;
    }
    // Pointer events left over from an earlier tracking are not this one's.
    XEvent stale;
    while (XCheckMaskEvent(m_display, static_cast<long>(kPointerEvents), &stale)) { }
    m_listener = &listener;
    return true;
}

void X11PointerTracker::stopTracking()
{
    if (m_listener) {
        m_listener = nullptr;
        XUngrabPointer(m_display, CurrentTime);
        // Waited for, so that the pointer is free for others on return.
        XSync(m_display, False);
    }
    releaseCursor();
}

int X11PointerTracker::fileDescriptor() const { return ConnectionNumber(m_display); }

void X11PointerTracker::processPendingEvents()
{
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (!m_listener)
            continue;
        try {
            dispatch(event);
        } catch (...) {
            stopTracking();
            throw;
        }
    }
}

void X11PointerTracker::dispatch(const XEvent& event)
{
    switch (event.type) {
    case MotionNotify:
        m_listener->onPointerMoved({ event.xmotion.x_root, event.xmotion.y_root });
        break;
    case ButtonPress:
        if (event.xbutton.button == Button1)
            m_listener->onLeftButtonPressed({ event.xbutton.x_root, event.xbutton.y_root });
        break;
    case ButtonRelease:
        if (event.xbutton.button == Button1)
            m_listener->onLeftButtonReleased({ event.xbutton.x_root, event.xbutton.y_root });
        else if (event.xbutton.button == Button3)
            m_listener->onContextMenuRequested({ event.xbutton.x_root, event.xbutton.y_root });
        break;
    default:
        break;
    }
}

Cursor X11PointerTracker::makeCursor(const CursorImage& image)
{
    if (!image.isEmpty()) {
        // Core X cursors have two colours and a mask: dark opaque pixels
        // become black, light ones white, translucent ones transparent.
        std::vector<char> source = packBits(image, [](std::uint32_t p) { return isOpaque(p) && isDark(p); });
        std::vector<char> mask = packBits(image, isOpaque);
        X11ErrorTrap trap(m_display);
        const auto width = static_cast<unsigned>(image.width), height = static_cast<unsigned>(image.height);
        Pixmap sourcePixmap = XCreateBitmapFromData(m_display, m_root, source.data(), width, height);
        Pixmap maskPixmap = XCreateBitmapFromData(m_display, m_root, mask.data(), width, height);
        XColor black {}, white {};
        white.red = white.green = white.blue = 0xffff;
        Cursor cursor = 0;
        if (sourcePixmap && maskPixmap)
            cursor = XCreatePixmapCursor(m_display, sourcePixmap, maskPixmap, &black, &white,
                static_cast<unsigned>(image.hotSpot.x), static_cast<unsigned>(image.hotSpot.y));
        if (sourcePixmap)
            XFreePixmap(m_display, sourcePixmap);
        if (maskPixmap)
            XFreePixmap(m_display, maskPixmap);
        if (!trap.failed() && cursor)
            return cursor;
    }
    // No image, or the server refused it (a hot spot outside the image, say):
    // tracking goes on with the desktop's cross-hair.
    return XCreateFontCursor(m_display, XC_crosshair);
}

void X11PointerTracker::releaseCursor()
{
    if (m_cursor) {
        XFreeCursor(m_display, m_cursor);
        XFlush(m_display);
        m_cursor = 0;
    }
}

} // namespace zentak::platform::x11
