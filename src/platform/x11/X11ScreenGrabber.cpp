#include "platform/x11/X11ScreenGrabber.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xutil.h>

#include "platform/x11/X11ErrorTrap.h"

namespace zentak::platform::x11 {
namespace {

    void clear(image::DeviceBitmap& bitmap)
    {
        bitmap.width = 0;
        bitmap.height = 0;
        bitmap.pixels.clear();
        bitmap.colormap.clear();
    }

    // X colours carry 16 bits per channel; 0xFFFF must become 0xFF and 0x8080
    // must become 0x80, so scale with rounding rather than dropping the low byte
    // of values that are not multiples of 0x101.
    std::uint8_t toEightBits(unsigned short value)
    {
        return static_cast<std::uint8_t>((value * 255u + 32767u) / 65535u);
    }

    void copyPixels(const XImage& image, image::DeviceBitmap& bitmap)
    {
        const std::size_t bytes = static_cast<std::size_t>(image.bytes_per_line) * image.height;
        // resize() keeps the storage of a bitmap that is grabbed into again.
        bitmap.pixels.resize(bytes);
        std::memcpy(bitmap.pixels.data(), image.data, bytes);
    }

} // namespace

X11ScreenGrabber::X11ScreenGrabber(X11Connection& connection, Transfer transfer)
    : m_display(connection.display())
    , m_root(connection.root())
    , m_visual(DefaultVisual(m_display, connection.screen()))
    , m_depth(DefaultDepth(m_display, connection.screen()))
    , m_colormap(DefaultColormap(m_display, connection.screen()))
    , m_sharedMemoryUsable(transfer == Transfer::SharedMemoryWhereAvailable && XShmQueryExtension(m_display))
{
    m_segment.shmid = -1;
    m_segment.shmaddr = nullptr;
}

X11ScreenGrabber::~X11ScreenGrabber()
{
    releaseImageHeader();
    releaseSegment();
}

bool X11ScreenGrabber::grab(const Rect& area, image::DeviceBitmap& bitmap)
{
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    if (!XGetGeometry(m_display, m_root, &root, &x, &y, &width, &height, &border, &depth)) {
        clear(bitmap);
        return false;
    }
    const Rect screen { 0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height) };
    const Rect clipped = area.normalized().intersected(screen);
    if (clipped.isEmpty()) {
        clear(bitmap);
        return false;
    }
    m_lastGrabShared = m_sharedMemoryUsable && grabShared(clipped, bitmap);
    if (!m_lastGrabShared && !grabPlain(clipped, bitmap)) {
        clear(bitmap);
        return false;
    }
    snapshotColormap(bitmap);
    return true;
}

bool X11ScreenGrabber::grabShared(const Rect& area, image::DeviceBitmap& bitmap)
{
    const int width = area.width();
    const int height = area.height();
    if (!m_sharedImage || m_sharedImage->width != width || m_sharedImage->height != height) {
        releaseImageHeader();
        m_sharedImage = XShmCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, nullptr,
            &m_segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!m_sharedImage)
            return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(m_sharedImage->bytes_per_line) * height;
    if (!ensureSegment(bytes))
        return false;
    m_sharedImage->data = m_segment.shmaddr;

    X11ErrorTrap trap(m_display);
    const Status ok = XShmGetImage(m_display, m_root, m_sharedImage, area.left, area.top, AllPlanes);
    if (!ok || trap.failed())
        return false;
    describeFormat(*m_sharedImage, bitmap);
    copyPixels(*m_sharedImage, bitmap);
    return true;
}

bool X11ScreenGrabber::grabPlain(const Rect& area, image::DeviceBitmap& bitmap)
{
    X11ErrorTrap trap(m_display);
    XImage* image = XGetImage(m_display, m_root, area.left, area.top, static_cast<unsigned>(area.width()),
        static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!image || trap.failed()) {
        if (image)
            XDestroyImage(image);
        return false;
    }
    describeFormat(*image, bitmap);
    copyPixels(*image, bitmap);
    XDestroyImage(image);
    return true;
}

bool X11ScreenGrabber::ensureSegment(std::size_t bytes)
{
    if (m_segmentSize >= bytes)
        return true;
    releaseSegment();
    m_segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (m_segment.shmid < 0) {
        m_sharedMemoryUsable = false;
        return false;
    }
    void* address = shmat(m_segment.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
        m_segment.shmid = -1;
        m_sharedMemoryUsable = false;
        return false;
    }
    m_segment.shmaddr = static_cast<char*>(address);
    m_segment.readOnly = False;

    X11ErrorTrap trap(m_display);
    const bool attached = XShmAttach(m_display, &m_segment) && !trap.failed();
    // Marked for removal at once: the kernel frees it when both sides have
    // detached, even if this process dies without cleaning up.
    shmctl(m_segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        // A server on another machine cannot see our memory; it stays so.
        shmdt(m_segment.shmaddr);
        m_segment.shmaddr = nullptr;
        m_segment.shmid = -1;
        m_sharedMemoryUsable = false;
        return false;
    }
    m_segmentSize = bytes;
    return true;
}

void X11ScreenGrabber::releaseImageHeader()
{
    if (m_sharedImage) {
        m_sharedImage->data = nullptr; // the segment is not the image's to free
        XDestroyImage(m_sharedImage);
        m_sharedImage = nullptr;
    }
}

void X11ScreenGrabber::releaseSegment()
{
    if (m_segmentSize > 0) {
        X11ErrorTrap trap(m_display);
        XShmDetach(m_display, &m_segment);
        trap.failed();
        shmdt(m_segment.shmaddr);
    }
    m_segment.shmaddr = nullptr;
    m_segment.shmid = -1;
    m_segmentSize = 0;
}

void X11ScreenGrabber::describeFormat(const XImage& image, image::DeviceBitmap& bitmap) const
{
    using image::ByteOrder;
    bitmap.width = image.width;
    bitmap.height = image.height;
    bitmap.depth = static_cast<std::uint16_t>(image.depth);
    bitmap.bitsPerPixel = static_cast<std::uint16_t>(image.bits_per_pixel);
    bitmap.bytesPerLine = static_cast<std::uint32_t>(image.bytes_per_line);
    const bool direct = m_visual->c_class == TrueColor || m_visual->c_class == DirectColor;
    bitmap.redMask = direct ? static_cast<std::uint32_t>(m_visual->red_mask) : 0;
    bitmap.greenMask = direct ? static_cast<std::uint32_t>(m_visual->green_mask) : 0;
    bitmap.blueMask = direct ? static_cast<std::uint32_t>(m_visual->blue_mask) : 0;
    bitmap.byteOrder = image.byte_order == MSBFirst ? ByteOrder::MsbFirst : ByteOrder::LsbFirst;
    bitmap.bitOrder = image.bitmap_bit_order == MSBFirst ? ByteOrder::MsbFirst : ByteOrder::LsbFirst;
}

void X11ScreenGrabber::snapshotColormap(image::DeviceBitmap& bitmap) const
{
    bitmap.colormap.clear();
    if (!bitmap.isPaletteBased())
        return;
    const int entries = std::min(m_visual->map_entries, 256);
    std::vector<XColor> colors(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i)
        colors[static_cast<std::size_t>(i)].pixel = static_cast<unsigned long>(i);
    X11ErrorTrap trap(m_display);
    XQueryColors(m_display, m_colormap, colors.data(), entries);
    if (trap.failed())
        return;
    bitmap.colormap.reserve(colors.size());
    for (const XColor& color : colors)
        bitmap.colormap.push_back(
            { toEightBits(color.red), toEightBits(color.green), toEightBits(color.blue) });
}

} // namespace zentak::platform::x11
