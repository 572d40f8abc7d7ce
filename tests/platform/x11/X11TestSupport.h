#pragma once

// Small helpers for the X11 adapter tests: windows painted with a known
// pattern, reading pixels back, waiting for the server.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "image/DeviceBitmap.h"

namespace zentak::testing {

// Polls `condition` until it holds or `timeout` has passed.
inline bool waitUntil(const std::function<bool()>& condition,
    std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline std::uint32_t depthMask(int depth) { return depth >= 32 ? 0xffffffffu : (1u << depth) - 1u; }

// A pixel value for every screen position that differs from its neighbours in
// every bit position sooner or later, valid at any depth.
inline std::uint32_t patternPixel(int x, int y, int depth)
{
    const std::uint32_t ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
    return ((ux * 0x9E3779B1u) ^ (uy * 0x85EBCA77u) ^ (ux * uy * 0x27d4eb2du)) & depthMask(depth);
}

inline bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// An override-redirect window, so that no window manager moves or frames it,
// filled with `pixelAt(screenX, screenY)`.
class PatternWindow {
public:
    PatternWindow(Display* display, int x, int y, int width, int height,
        const std::function<std::uint32_t(int, int)>& pixelAt)
        : m_display(display)
    {
        const int screen = DefaultScreen(display);
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        attributes.background_pixmap = None;
        m_window = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
            static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
            CWOverrideRedirect | CWBackPixmap, &attributes);
        XMapRaised(display, m_window);
        XSync(display, False);
        waitUntil([&] { return isViewable(display, m_window); });

        const int depth = DefaultDepth(display, screen);
        XImage* image = XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(depth),
            ZPixmap, 0, nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        image->data
            = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * height));
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                XPutPixel(image, column, row, pixelAt(x + column, y + row));
        GC gc = XCreateGC(display, m_window, 0, nullptr);
        XPutImage(display, m_window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
        XFreeGC(display, gc);
        XDestroyImage(image);
        XSync(display, False);
    }
    ~PatternWindow()
    {
        XDestroyWindow(m_display, m_window);
        XSync(m_display, False);
    }
    PatternWindow(const PatternWindow&) = delete;
    PatternWindow& operator=(const PatternWindow&) = delete;

    Window id() const { return m_window; }

private:
    Display* m_display;
    Window m_window;
};

// The pixel value at (x, y) of a grabbed bitmap, LSB-first storage.
inline std::uint32_t pixelAt(const image::DeviceBitmap& bitmap, int x, int y)
{
    const std::uint8_t* row = bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.bytesPerLine;
    switch (bitmap.bitsPerPixel) {
    case 8:
        return row[x];
    case 16:
        return static_cast<std::uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
    case 24:
        return static_cast<std::uint32_t>(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
    default:
        return static_cast<std::uint32_t>(row[4 * x]) | static_cast<std::uint32_t>(row[4 * x + 1]) << 8
            | static_cast<std::uint32_t>(row[4 * x + 2]) << 16
            | static_cast<std::uint32_t>(row[4 * x + 3]) << 24;
    }
}

// Reads the screen with a plain XGetImage, as an independent reader.
inline std::uint32_t screenPixel(Display* display, int x, int y)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    const std::uint32_t value = static_cast<std::uint32_t>(XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return value;
}

} // namespace zentak::testing
