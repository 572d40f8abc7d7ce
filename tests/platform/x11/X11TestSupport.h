#pragma once

// Small helpers for the X11 adapter tests: windows painted with a known
// pattern, reading pixels back, waiting for the server.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "image/DeviceBitmap.h"

namespace zentak::testing {

// Polls `condition` every `interval` until it holds or `timeout` has passed.
inline bool waitUntil(const std::function<bool()>& condition,
    std::chrono::milliseconds timeout = std::chrono::milliseconds(5000),
    std::chrono::milliseconds interval = std::chrono::milliseconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

// openbox was seen to put off managing and activating windows for as long
// as other clients keep talking to the server every few tens of
// milliseconds, so waits on the window manager poll gently.
inline bool waitForWindowManager(const std::function<bool()>& condition)
{
    return waitUntil(condition, std::chrono::milliseconds(10000), std::chrono::milliseconds(150));
}

inline std::uint32_t depthMask(int depth) { return depth >= 32 ? 0xffffffffu : (1u << depth) - 1u; }

// A pixel value for every screen position that differs from its neighbours in
// every bit position sooner or later, valid at any depth.
inline std::uint32_t patternPixel(int x, int y, int depth)
{
    const std::uint32_t ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
    return ((ux * 0x9E3779B1u) ^ (uy * 0x85EBCA77u) ^ (ux * uy * 0x27d4eb2du)) & depthMask(depth);
}

// Takes a free cell of the default colour map of a palette screen and gives
// it the colour (16 bits a channel); the cell's index, or none.
inline std::optional<unsigned long> storeColourInFreeCell(
    Display* display, int screen, unsigned short red, unsigned short green, unsigned short blue)
{
    unsigned long planes[1];
    unsigned long cell = 0;
    if (!XAllocColorCells(display, DefaultColormap(display, screen), False, planes, 0, &cell, 1))
        return std::nullopt;
    XColor color {};
    color.pixel = cell;
    color.red = red;
    color.green = green;
    color.blue = blue;
    color.flags = DoRed | DoGreen | DoBlue;
    XStoreColor(display, DefaultColormap(display, screen), &color);
    return cell;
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

#include <csignal>
#include <string>

#include <X11/Xatom.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zentak::testing {

// Another program on the test's display (xlogo, xcalc, xterm), ended with
// the object. window() is its top-level window once the window manager has
// mapped it: the window whose WM_CLASS name or class is `windowClass`.
class ClientProgram {
public:
    ClientProgram(Display* display, const std::string& command, const std::string& windowClass)
        : m_display(display)
    {
        const std::string name = DisplayString(display);
        m_pid = fork();
        if (m_pid == 0) {
            setenv("DISPLAY", name.c_str(), 1);
            execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(),
                static_cast<char*>(nullptr));
            _exit(127);
        }
        // openbox, just started, sometimes leaves a map request unanswered
        // for ten seconds; asking again once it has settled gets it managed.
        int polls = 0;
        waitForWindowManager([&] {
            // Windows come and go while the tree is walked; those errors are expected.
            XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
            m_window = find(DefaultRootWindow(display), windowClass);
            const bool ready = m_window && isViewable(display, m_window);
            if (!ready && ++polls % 5 == 0)
                mapUnmanaged(DefaultRootWindow(display), windowClass);
            XSync(display, False);
            XSetErrorHandler(previous);
            return ready;
        });
    }
    ~ClientProgram()
    {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    ClientProgram(const ClientProgram&) = delete;
    ClientProgram& operator=(const ClientProgram&) = delete;

    Window window() const { return m_window; }

private:
    static bool hasClass(Display* display, Window window, const std::string& windowClass)
    {
        XClassHint hint {};
        if (!XGetClassHint(display, window, &hint))
            return false;
        const bool match = (hint.res_class && windowClass == hint.res_class)
            || (hint.res_name && windowClass == hint.res_name);
        XFree(hint.res_name);
        XFree(hint.res_class);
        return match;
    }

    // Maps again the program's top-level windows that are still waiting.
    void mapUnmanaged(Window root, const std::string& windowClass)
    {
        Window rootReturn, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, root, &rootReturn, &parent, &children, &count))
            return;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_display, children[i], &attributes)
                && attributes.map_state == IsUnmapped && !attributes.override_redirect
                && hasClass(m_display, children[i], windowClass))
                XMapWindow(m_display, children[i]);
        }
        if (children)
            XFree(children);
    }

    // Among the windows the window manager lists as its clients.
    Window find(Window root, const std::string& windowClass)
    {
        Atom type;
        int format;
        unsigned long count = 0, remaining;
        unsigned char* data = nullptr;
        Window found = 0;
        if (XGetWindowProperty(m_display, root, XInternAtom(m_display, "_NET_CLIENT_LIST", False), 0, 1024,
                False, XA_WINDOW, &type, &format, &count, &remaining, &data)
                == Success
            && data) {
            const long* windows = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i < count && !found; ++i)
                if (hasClass(m_display, static_cast<Window>(windows[i]), windowClass))
                    found = static_cast<Window>(windows[i]);
        }
        if (data)
            XFree(data);
        return found;
    }

    Display* m_display;
    pid_t m_pid = -1;
    Window m_window = 0;
};

} // namespace zentak::testing
