/*
 * Starts the program with a private home folder and environment, finds its window by process id
 * and gives tests a way to send input and query state. The session caches the window id once
 * found, and its geometry, title and state queries depend on that id, so construction waits for
 * the window to appear. Screenshots turn the root window into plain RGB whatever the screen's
 * depth, and a pattern window puts known pixels there to capture. Since the program, the window
 * manager and the X server run on their own, results are polled for with a time limit instead of
 * being expected at once.
 */
#pragma once

// Runs the real zentak program on a virtual display and drives it as a user
// would: xdotool for the pointer and keys, xprop for the title, and an Xlib
// connection of the test's own for reading the screen back.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/VirtualDisplay.h"

// POSIX leaves this declaration to the program, as no standard header has to provide it.
extern char** environ;

namespace zentak::view::testing {

using zentak::testing::runCommand;
using zentak::testing::VirtualDisplay;

// Polls `condition` until it holds or `timeout` has passed.
inline bool WaitUntil(const std::function<bool()>& condition,
    std::chrono::milliseconds timeout = std::chrono::milliseconds(8000))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so it runs at least once even with a timeout of
    // zero. A steady clock keeps changes of the system time from stretching or cutting the wait.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// In pixels from the top left. The right and bottom edges, x + width and y + height, lie just
// outside.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The whole screen as 0x00RRGGBB pixels, read once.
class ScreenShot {
public:
    ScreenShot(Display* display)
    {
        const Window root = DefaultRootWindow(display);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, root, &attributes);
        width = attributes.width;
        height = attributes.height;
        XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(width),
            static_cast<unsigned>(height), AllPlanes, ZPixmap);
        // Rows follow one another without padding, so pixel (x, y) is at y * width + x. The cast
        // makes the product a size_t before it can overflow an int.
        pixels.resize(static_cast<std::size_t>(width) * height);
        // The channel masks come from the root window's visual, which lets the same loop read
        // 16-bit and 24-bit screens.
        const Visual* visual = attributes.visual;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y) * width + x]
                    = ToRgb(XGetPixel(image, x, y), visual->red_mask, visual->green_mask, visual->blue_mask);
        XDestroyImage(image);
    }

    // Does no range check: callers must keep x and y inside width and height.
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Writes the screen as a PNG (through ImageMagick), for a look by eye.
    void savePng(const std::string& path) const
    {
        const std::string ppm = path + ".ppm";
        {
            // The inner block closes the stream, so the file is complete on disk before the
            // converter reads it.
            std::ofstream out(ppm, std::ios::binary);
            out << "P6\n" << width << " " << height << "\n255\n";
            for (std::uint32_t p : pixels) {
                const char rgb[3]
                    = { static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p) };
                out.write(rgb, 3);
            }
        }
        // The intermediate file is removed only if the conversion succeeds, so a failed one still
        // leaves an image to look at.
        std::system(("convert-im6.q16 " + ppm + " " + path + " && rm -f " + ppm).c_str());
    }

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

private:
    static std::uint32_t Channel(unsigned long pixel, unsigned long mask)
    {
        // Without this return the search for the lowest set bit would never end on an empty mask.
        if (mask == 0)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        const unsigned long value = (pixel & mask) >> shift;
        const unsigned long max = mask >> shift;
        // Scales the channel to 0..255 with rounding. For mask 0xf800 the shift is 11 and the
        // maximum 31, so a value of 16 gives (16 * 255 + 15) / 31 = 132.
        return static_cast<std::uint32_t>((value * 255 + max / 2) / max);
    }
    static std::uint32_t ToRgb(unsigned long pixel, unsigned long r, unsigned long g, unsigned long b)
    {
        return Channel(pixel, r) << 16 | Channel(pixel, g) << 8 | Channel(pixel, b);
    }
};

// An unmanaged window whose background is a pixmap of `pixelAt(screenX,
// screenY)`, so that the server itself repaints it exactly after any other
// window has covered it.
class PatternWindow {
public:
    PatternWindow(Display* display, ScreenRect at, const std::function<std::uint32_t(int, int)>& pixelAt)
        : m_display(display)
    {
        const int screen = DefaultScreen(display);
        const Window root = RootWindow(display, screen);
        const int depth = DefaultDepth(display, screen);
        Visual* visual = DefaultVisual(display, screen);
        m_pixmap = XCreatePixmap(display, root, static_cast<unsigned>(at.width),
            static_cast<unsigned>(at.height), static_cast<unsigned>(depth));
        XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
            static_cast<unsigned>(at.width), static_cast<unsigned>(at.height), 32, 0);
        // Allocated with malloc because XDestroyImage releases the data together with the image.
        // The line length comes from Xlib, which works it out when given 0, padding included.
        image->data
            = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * at.height));
        // The function gets screen coordinates, not window ones, so a pixel's colour depends only
        // on where it appears on the screen.
        for (int row = 0; row < at.height; ++row)
            for (int column = 0; column < at.width; ++column)
                XPutPixel(image, column, row, FromRgb(pixelAt(at.x + column, at.y + row), visual));
        GC gc = XCreateGC(display, m_pixmap, 0, nullptr);
        XPutImage(display, m_pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(at.width),
            static_cast<unsigned>(at.height));
        XFreeGC(display, gc);
        XDestroyImage(image);

        XSetWindowAttributes attributes {};
        // Keeps the window manager from moving or framing the window, so the pattern lies exactly
        // at the coordinates it was computed for.
        attributes.override_redirect = True;
        attributes.background_pixmap = m_pixmap;
        m_window = XCreateWindow(display, root, at.x, at.y, static_cast<unsigned>(at.width),
            static_cast<unsigned>(at.height), 0, CopyFromParent, InputOutput, CopyFromParent,
            CWOverrideRedirect | CWBackPixmap, &attributes);
        XMapRaised(display, m_window);
        XSync(display, False);
        // Mapping is asynchronous, so the constructor returns only once the server reports the
        // window viewable or the wait runs out.
        WaitUntil([&] {
            XWindowAttributes state;
            return XGetWindowAttributes(display, m_window, &state) && state.map_state == IsViewable;
        });
    }
    ~PatternWindow() { destroy(); }

    void destroy()
    {
        // Clearing the id makes a second call harmless, which matters because the destructor also
        // calls this after a test has done so. The sync makes sure the server has handled the
        // removal before the caller goes on.
        if (m_window) {
            XDestroyWindow(m_display, m_window);
            XFreePixmap(m_display, m_pixmap);
            XSync(m_display, False);
        }
        m_window = 0;
    }

    // The pixel value of a 0x00RRGGBB colour on this screen's visual.
    static unsigned long FromRgb(std::uint32_t rgb, const Visual* visual)
    {
        // The reverse of the screenshot's channel scaling. For mask 0xf800 the value 132 gives
        // (132 * 31 + 127) / 255 = 16, placed at bit 11, and reading it back gives 132 again. The
        // mask must not be zero, or the search for its lowest bit would not end.
        const auto place = [](std::uint32_t value8, unsigned long mask) {
            int shift = 0;
            while (!((mask >> shift) & 1))
                ++shift;
            const unsigned long max = mask >> shift;
            return ((value8 * max + 127) / 255) << shift;
        };
        return place(rgb >> 16 & 0xff, visual->red_mask) | place(rgb >> 8 & 0xff, visual->green_mask)
            | place(rgb & 0xff, visual->blue_mask);
    }

private:
    // Borrowed from the caller, so the connection must stay open until this object is destroyed.
    Display* m_display;
    Pixmap m_pixmap = 0;
    Window m_window = 0;
};

// The program on `display`, with a settings folder of its own.
class ZentakSession {
public:
    ZentakSession(const VirtualDisplay& display, const std::string& settings = {})
        : m_display(display.name())
    {
        // A writable array, because mkdtemp replaces the six X characters in place with the name
        // it made.
        char pattern[] = "/tmp/zentak-e2e.XXXXXX";
        m_home = ::mkdtemp(pattern);
        // Written before the program starts, so it is there when the settings are first read. With
        // an empty text no file is created at all.
        if (!settings.empty()) {
            std::filesystem::create_directories(m_home + "/config/Orvane");
            std::ofstream(m_home + "/config/Orvane/Zentak.ini") << settings;
        }
        std::filesystem::create_directories(m_home + "/runtime");
        // The XDG rules want the runtime folder open to its owner only, so the other permission
        // bits are removed.
        std::filesystem::permissions(m_home + "/runtime", std::filesystem::perms::owner_all);

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // A search from position 0 returns 0 on a match, which counts as false here. An entry
            // is therefore kept only if it starts with none of the four names, and the values
            // added below are the only ones for them.
            if (entry.rfind("DISPLAY=", 0) && entry.rfind("XDG_CONFIG_HOME=", 0)
                && entry.rfind("XDG_RUNTIME_DIR=", 0) && entry.rfind("QT_QPA_PLATFORM=", 0))
                env.push_back(entry);
        }
        env.push_back("DISPLAY=" + m_display);
        env.push_back("XDG_CONFIG_HOME=" + m_home + "/config");
        env.push_back("XDG_RUNTIME_DIR=" + m_home + "/runtime");
        env.push_back("QT_QPA_PLATFORM=xcb");
        // These pointers refer to the strings in `env`, which must not change or grow until the
        // spawn is done. The closing null marks the end of the list.
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = ZENTAK_PROGRAM;
        char* argv[] = { program.data(), nullptr };
        // posix_spawn returns an error number directly. The id is set back to -1 on failure so
        // that the destructor does not signal a process that was never started.
        if (::posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            m_pid = -1;

        m_x = XOpenDisplay(m_display.c_str());
        // The connection must be open by now, as the geometry is read through it. The search comes
        // first in the condition because it stores the window id that the geometry needs.
        WaitUntil([&] { return findWindow() != 0 && geometry().width > 0; });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    ~ZentakSession()
    {
        // Asks the program to end and allows 3 seconds, then kills it. Without WNOHANG the last
        // waitpid blocks until the process is collected, so no zombie is left behind.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            if (!WaitUntil([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; },
                    std::chrono::milliseconds(3000))) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
            }
        }
        if (m_x)
            XCloseDisplay(m_x);
        std::error_code ignored;
        // Comes after the program has ended, so nothing it writes on exit brings the folder back.
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_home, ignored);
    }

    Display* x() const { return m_x; }
    const std::string& displayName() const { return m_display; }

    std::string run(const std::string& command) const { return runCommand(command, m_display); }

    // The program's client window, found by its process.
    unsigned long findWindow()
    {
        // Once an id is found it is kept, even while the window is minimised and a search for
        // visible windows would miss it. Empty output leaves 0, so the next call searches again.
        if (!m_window) {
            const std::string out
                = run("xdotool search --onlyvisible --pid " + std::to_string(m_pid) + " 2>/dev/null");
            if (!out.empty())
                m_window = std::strtoul(out.c_str(), nullptr, 10);
        }
        return m_window;
    }

    // The client window's rectangle on the screen.
    ScreenRect geometry() const
    {
        if (!m_window)
            return {};
        Window child;
        int x = 0, y = 0;
        XWindowAttributes attributes;
        // An unknown window or a failed query gives an empty rectangle, whose zero width keeps the
        // constructor's wait going.
        if (!XGetWindowAttributes(m_x, m_window, &attributes))
            return {};
        XTranslateCoordinates(m_x, m_window, DefaultRootWindow(m_x), 0, 0, &x, &y, &child);
        return { x, y, attributes.width, attributes.height };
    }

    std::string title() const
    {
        const std::string out = run("xprop -id " + std::to_string(m_window) + " _NET_WM_NAME 2>/dev/null");
        // xprop prints the property name and type before the quoted text, so
        // _NET_WM_NAME(UTF8_STRING) = "Zentak" gives Zentak. Output with no quoted text gives an
        // empty string, so callers can go on polling.
        const auto first = out.find('"');
        const auto last = out.rfind('"');
        return first == std::string::npos || last <= first ? std::string()
                                                           : out.substr(first + 1, last - first - 1);
    }

    bool isMinimized() const
    {
        // Matches the _NET_WM_STATE_HIDDEN atom, which a window manager sets on minimised windows.
        return run("xprop -id " + std::to_string(m_window) + " _NET_WM_STATE 2>/dev/null").find("HIDDEN")
            != std::string::npos;
    }

    bool viewable() const
    {
        XWindowAttributes attributes;
        // Viewable means that the window and all its ancestors are mapped, so a window inside an
        // unmapped frame does not count.
        return XGetWindowAttributes(m_x, m_window, &attributes) && attributes.map_state == IsViewable;
    }

    // Someone else holds the pointer: the program is tracking it.
    bool pointerIsGrabbed() const
    {
        // There is no query for a grab, so this tries to take one. If that works the pointer was
        // free, and it is given back at once so that the test does not block the program. Failures
        // for other reasons do not count as a grab.
        const int result = XGrabPointer(
            m_x, DefaultRootWindow(m_x), False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        if (result == GrabSuccess)
            XUngrabPointer(m_x, CurrentTime);
        XSync(m_x, False);
        return result == AlreadyGrabbed;
    }

    // Every visible window of the program, the main window first.
    std::vector<unsigned long> windows() const
    {
        std::vector<unsigned long> found;
        const std::string out
            = run("xdotool search --onlyvisible --pid " + std::to_string(m_pid) + " 2>/dev/null");
        // Reads one decimal id at a time and skips the separators after it, so "123\n456\n" gives
        // 123 and 456. When no digits are left the end pointer has not moved, which stops the
        // loop.
        for (std::size_t at = 0; at < out.size();) {
            char* end = nullptr;
            const unsigned long id = std::strtoul(out.c_str() + at, &end, 10);
            if (end == out.c_str() + at)
                break;
            found.push_back(id);
            at = static_cast<std::size_t>(end - out.c_str());
            while (at < out.size() && (out[at] == '\n' || out[at] == ' '))
                ++at;
        }
        return found;
    }

    // Presses the toolbar's button number `index` (0 from the left).
    void pressToolButton(int index)
    {
        const ScreenRect client = geometry();
        // Where the toolbar lays its 32-pixel buttons out: the first one's
        // middle 23 pixels from the left and 24 from the top, one every 42.
        const int x = client.x + 23 + index * 42;
        const int y = client.y + 24;
        run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    }

private:
    std::string m_display;
    std::string m_home;
    pid_t m_pid = -1;
    Display* m_x = nullptr;
    // Zero until the window has been found, which the geometry query treats as having no window.
    unsigned long m_window = 0;
};

} // namespace zentak::view::testing
