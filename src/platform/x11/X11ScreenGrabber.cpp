/*
 * Copies a rectangle of the root window into a device bitmap, through a shared memory segment
 * where that works and with a plain XGetImage otherwise. On the shared path the server writes
 * straight into a segment, which is then lent to the bitmap without a copy, so a segment stays in
 * use for as long as a picture shows it. The grabber keeps up to two segments, and one image
 * header that is pointed at a segment anew for each shared grab. Either path records the pixel
 * format first, and the colormap is read after that because it depends on the format.
 */
#include "platform/x11/X11ScreenGrabber.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <X11/Xutil.h>

#include "platform/x11/X11ErrorTrap.h"

namespace zentak::platform::x11 {
namespace {

    // Marks a failed grab: size, pixels and colours go, while depth, masks and byte orders keep
    // their earlier values.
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
        // 0x01FF is 511: (511 * 255 + 32767) / 65535 gives 2, where dropping the low byte would
        // give 1. The largest sum, 16744192, fits easily in 32 bits.
        return static_cast<std::uint8_t>((value * 255u + 32767u) / 65535u);
    }

    void copyPixels(const XImage& image, image::DeviceBitmap& bitmap)
    {
        // Whole rows are copied with their padding, so bytesPerLine, not width, is the step from
        // row to row.
        const std::size_t bytes = static_cast<std::size_t>(image.bytes_per_line) * image.height;
        // resize() keeps the storage of a bitmap that is grabbed into again;
        // lent memory need not be copied first.
        if (bitmap.pixels.IsLent())
            bitmap.pixels.clear();
        bitmap.pixels.resize(bytes);
        std::memcpy(bitmap.pixels.data(), image.data, bytes);
    }

} // namespace

// The extension query only tells that the server knows shared memory; whether a segment can really
// be had shows at the first grab. The connection must outlive the grabber, whose destructor still
// uses the display.
X11ScreenGrabber::X11ScreenGrabber(X11Connection& connection, Transfer transfer)
    : m_display(connection.display())
    , m_root(connection.root())
    , m_visual(DefaultVisual(m_display, connection.screen()))
    , m_depth(DefaultDepth(m_display, connection.screen()))
    , m_colormap(DefaultColormap(m_display, connection.screen()))
    , m_sharedMemoryUsable(transfer == Transfer::SharedMemoryWhereAvailable && XShmQueryExtension(m_display))
{
    // The header is created before a segment is chosen, so this one names none.
    m_headerSegment.shmid = -1;
}

X11ScreenGrabber::~X11ScreenGrabber()
{
    releaseImageHeader();
    // Pictures may still show a segment; only the server lets go of it here.
    for (const auto& segment : m_segments)
        segment->detach();
}

bool X11ScreenGrabber::grab(const Rect& area, image::DeviceBitmap& bitmap)
{
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    // Asked for at each grab, so a screen that has changed size is clipped to its present bounds.
    if (!XGetGeometry(m_display, m_root, &root, &x, &y, &width, &height, &border, &depth)) {
        clear(bitmap);
        return false;
    }
    const Rect screen { 0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height) };
    // The server refuses an area that reaches past the root window. On a screen 1920 wide, -10 to
    // 50 becomes 0 to 50, and the bitmap is then 50 wide, not 60.
    const Rect clipped = area.normalized().intersected(screen);
    if (clipped.isEmpty()) {
        clear(bitmap);
        return false;
    }
    // A failed shared grab falls back to the plain one for this call only, unless freeSegment()
    // has switched shared memory off.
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
    // The bitmap's old pixels are replaced anyway; a segment it shows is free.
    if (bitmap.pixels.IsLent())
        bitmap.pixels.clear();
    const int width = area.width();
    const int height = area.height();
    // The header depends only on the size, so grabs of equal size at different positions reuse it.
    if (!m_sharedImage || m_sharedImage->width != width || m_sharedImage->height != height) {
        releaseImageHeader();
        m_sharedImage = XShmCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, nullptr,
            &m_headerSegment, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!m_sharedImage)
            return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(m_sharedImage->bytes_per_line) * height;
    std::shared_ptr<X11SharedSegment> segment = freeSegment(bytes);
    if (!segment)
        return false;
    // XShmGetImage finds the segment through obdata and the offset within it from data, so both
    // must be set before the request, even when the header is reused.
    m_sharedImage->data = reinterpret_cast<char*>(segment->data());
    m_sharedImage->obdata = reinterpret_cast<char*>(segment->info());

    X11ErrorTrap trap(m_display);
    const Status ok = XShmGetImage(m_display, m_root, m_sharedImage, area.left, area.top, AllPlanes);
    if (!ok || trap.failed())
        return false;
    describeFormat(*m_sharedImage, bitmap);
    // Read before the call, since the move may empty the pointer before another argument is
    // evaluated.
    std::uint8_t* pixels = segment->data();
    bitmap.pixels.Lend(std::move(segment), pixels, bytes);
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

// Returns a segment of at least `bytes`, or null. The returned copy raises the owner count, so the
// segment is not free again until the caller, and any picture it is lent to, lets go.
std::shared_ptr<X11SharedSegment> X11ScreenGrabber::freeSegment(std::size_t bytes)
{
    // A segment is free when no picture shows it any more: ours is then the
    // only owner.
    const auto isFree
        = [](const std::shared_ptr<X11SharedSegment>& segment) { return segment.use_count() == 1; };
    for (const auto& segment : m_segments)
        if (isFree(segment) && segment->size() >= bytes)
            return segment;

    // None fits: free ones too small go, and so does the oldest once two
    // pictures still show theirs (the pictures keep the memory; only the
    // server forgets it).
    std::erase_if(m_segments, [&](const std::shared_ptr<X11SharedSegment>& segment) {
        if (!isFree(segment))
            return false;
        segment->detach();
        return true;
    });
    // With A and B both still shown, A is dropped and the list becomes B and the new C. A is not
    // reused later, even once its picture is gone.
    if (m_segments.size() >= 2) {
        m_segments.front()->detach();
        m_segments.erase(m_segments.begin());
    }
    std::shared_ptr<X11SharedSegment> segment = X11SharedSegment::create(m_display, bytes);
    if (!segment) {
        // Later grabs then go straight to the plain path instead of trying again each time.
        m_sharedMemoryUsable = false;
        return nullptr;
    }
    m_segments.push_back(segment);
    return segment;
}

void X11ScreenGrabber::releaseImageHeader()
{
    if (m_sharedImage) {
        m_sharedImage->data = nullptr; // the segment is not the image's to free
        XDestroyImage(m_sharedImage);
        m_sharedImage = nullptr;
    }
}

// Must run while the image still exists. The masks come from the visual and are 0 for visuals that
// look colours up by index.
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
    // Cleared first, so a reused bitmap does not keep the colours of an earlier grab.
    bitmap.colormap.clear();
    if (!bitmap.isPaletteBased())
        return;
    const int entries = std::min(m_visual->map_entries, 256);
    std::vector<XColor> colors(static_cast<std::size_t>(entries));
    // XQueryColors reads the pixel of each entry and fills in its colour, so entry i ends up
    // describing pixel value i.
    for (int i = 0; i < entries; ++i)
        colors[static_cast<std::size_t>(i)].pixel = static_cast<unsigned long>(i);
    X11ErrorTrap trap(m_display);
    XQueryColors(m_display, m_colormap, colors.data(), entries);
    // The colormap stays empty here, yet grab() still reports success.
    if (trap.failed())
        return;
    bitmap.colormap.reserve(colors.size());
    for (const XColor& color : colors)
        bitmap.colormap.push_back(
            { toEightBits(color.red), toEightBits(color.green), toEightBits(color.blue) });
}

} // namespace zentak::platform::x11
