// Times a full-screen capture into the packed DIB on the display in $DISPLAY,
// beside the floor that any capture through the X server has to pay:
//   floor   XShmGetImage of the root window into a shared-memory segment kept
//           between grabs, then the rows copied bottom row first into a
//           buffer laid out as the packed DIB;
//   zentak  what every capture of the program does: X11ScreenGrabber::grab
//           into a new device bitmap while the previous picture is still
//           held, which then replaces it, then the previous packed DIB freed
//           and CDibImage::LoadFromBitmap on a new record.
// The two are interleaved so that both see the same machine. With --paint the
// tool first covers the root window with a picture (gradients and blocks).
// Prints "floor_ms=<median> zentak_ms=<median>" and a line per variant with
// its parts: the server's XShmGetImage in the floor, the grab alone in ours.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "image/CDibImage.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ScreenGrabber.h"

namespace {

using Clock = std::chrono::steady_clock;
using zentak::platform::x11::X11Connection;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void paintRoot(X11Connection& connection, int width, int height)
{
    Display* display = connection.display();
    const int screen = connection.screen();
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
        ZPixmap, 0, nullptr, width, height, 32, 0);
    image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool block = ((x / 97) + (y / 61)) % 5 == 0;
            const unsigned long pixel
                = block ? 0x3366cc : ((x * 255 / width) << 16) | ((y * 255 / height) << 8) | 0x40;
            XPutPixel(image, x, y, pixel);
        }
    GC gc = XCreateGC(display, connection.root(), 0, nullptr);
    XPutImage(display, connection.root(), gc, image, 0, 0, 0, 0, width, height);
    XFreeGC(display, gc);
    XDestroyImage(image);
    XSync(display, False);
}

// The floor: one kept segment, one XShmGetImage, one bottom-up row copy.
class FloorGrab {
public:
    FloorGrab(X11Connection& connection, int width, int height)
        : m_display(connection.display())
        , m_root(connection.root())
    {
        const int screen = connection.screen();
        m_image = XShmCreateImage(m_display, DefaultVisual(m_display, screen),
            DefaultDepth(m_display, screen), ZPixmap, nullptr, &m_segment, width, height);
        const size_t bytes = static_cast<size_t>(m_image->bytes_per_line) * height;
        m_segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        m_segment.shmaddr = m_image->data = static_cast<char*>(shmat(m_segment.shmid, nullptr, 0));
        m_segment.readOnly = False;
        XShmAttach(m_display, &m_segment);
        XSync(m_display, False);
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
        m_rowBytes = (static_cast<size_t>(width) * m_image->bits_per_pixel / 8 + 3) & ~size_t { 3 };
        m_dib.resize(40 + m_rowBytes * height);
    }
    ~FloorGrab()
    {
        XShmDetach(m_display, &m_segment);
        XSync(m_display, False);
        shmdt(m_segment.shmaddr);
        m_image->data = nullptr;
        XDestroyImage(m_image);
    }
    double serverMs = 0;
    void grab()
    {
        const auto t = Clock::now();
        XShmGetImage(m_display, m_root, m_image, 0, 0, AllPlanes);
        serverMs = millisecondsSince(t);
        const int height = m_image->height;
        const size_t copy = std::min<size_t>(m_rowBytes, m_image->bytes_per_line);
        for (int y = 0; y < height; ++y)
            std::memcpy(m_dib.data() + 40 + (height - 1 - y) * m_rowBytes,
                m_image->data + static_cast<size_t>(y) * m_image->bytes_per_line, copy);
    }

private:
    Display* m_display;
    Window m_root;
    XShmSegmentInfo m_segment {};
    XImage* m_image = nullptr;
    size_t m_rowBytes = 0;
    std::vector<unsigned char> m_dib;
};

} // namespace

int main(int argc, char** argv)
{
    int iterations = 30;
    bool paint = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--paint")
            paint = true;
        else if (arg == "--iterations" && i + 1 < argc)
            iterations = std::max(1, std::atoi(argv[++i]));
    }
    X11Connection connection;
    if (!connection.isOpen()) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const int width = DisplayWidth(connection.display(), connection.screen());
    const int height = DisplayHeight(connection.display(), connection.screen());
    if (paint)
        paintRoot(connection, width, height);

    FloorGrab floor(connection, width, height);
    zentak::platform::x11::X11ScreenGrabber grabber(connection);
    std::unique_ptr<zentak::image::DeviceBitmap> bitmap;
    std::unique_ptr<zentak::image::CDibImage> dib;
    zentak::image::ScreenPalette palette;
    const zentak::platform::Rect screen { 0, 0, width, height };

    std::vector<double> floorTimes, floorServerTimes, zentakTimes, grabTimes;
    bool ok = true;
    for (int i = 0; i < iterations + 2 && ok; ++i) {
        Clock::time_point start = Clock::now();
        floor.grab();
        const double floorMs = millisecondsSince(start);
        start = Clock::now();
        // As the view's grab and the document's UpdateImage do it.
        auto fresh = std::make_unique<zentak::image::DeviceBitmap>();
        ok = grabber.grab(screen, *fresh);
        bitmap = std::move(fresh);
        const double grabMs = millisecondsSince(start);
        if (dib)
            dib->FreeDib();
        dib = std::make_unique<zentak::image::CDibImage>();
        ok = ok && dib->LoadFromBitmap(*bitmap, palette);
        const double zentakMs = millisecondsSince(start);
        if (i >= 2) { // the first rounds fault in the segments and buffers
            floorTimes.push_back(floorMs);
            floorServerTimes.push_back(floor.serverMs);
            zentakTimes.push_back(zentakMs);
            grabTimes.push_back(grabMs);
        }
    }
    if (!ok || !grabber.lastGrabUsedSharedMemory()) {
        std::fprintf(stderr, "the grab failed or did not use shared memory\n");
        return 1;
    }
    std::printf("floor_ms=%.2f zentak_ms=%.2f\n", median(floorTimes), median(zentakTimes));
    std::printf("  %dx%d depth %d, %d grabs each, DIB %u bits\n", width, height,
        DefaultDepth(connection.display(), connection.screen()), iterations, dib->m_nBitCount);
    std::printf(
        "  floor  (XShmGetImage + bottom-up copy): median %6.2f ms (XShmGetImage %.2f), best %.2f ms\n",
        median(floorTimes), median(floorServerTimes),
        *std::min_element(floorTimes.begin(), floorTimes.end()));
    std::printf("  zentak (grab + LoadFromBitmap):         median %6.2f ms (grab %.2f), best %.2f ms\n",
        median(zentakTimes), median(grabTimes), *std::min_element(zentakTimes.begin(), zentakTimes.end()));
    return 0;
}
