#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "platform/ScreenGrabber.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11SharedSegment.h"

namespace zentak::platform::x11 {

// Grabs the root window. Where the server offers MIT-SHM the server writes
// the pixels into a shared-memory segment that the bitmap then shows in place
// (lent, see PixelBuffer), so a grab makes no copy of its own. Segments are
// kept from grab to grab, since making one costs many times more than the
// grab itself: the one the previous picture still shows, and the one the next
// grab goes into, which is free again once the picture it held is gone.
// Without MIT-SHM (a remote display, a server that refuses) plain XGetImage.
class X11ScreenGrabber final : public ScreenGrabber {
public:
    enum class Transfer { SharedMemoryWhereAvailable, PlainRequestsOnly };

    explicit X11ScreenGrabber(
        X11Connection& connection, Transfer transfer = Transfer::SharedMemoryWhereAvailable);
    ~X11ScreenGrabber() override;
    X11ScreenGrabber(const X11ScreenGrabber&) = delete;
    X11ScreenGrabber& operator=(const X11ScreenGrabber&) = delete;

    bool grab(const Rect& area, image::DeviceBitmap& bitmap) override;

    // Whether the last successful grab came through shared memory.
    bool lastGrabUsedSharedMemory() const { return m_lastGrabShared; }

private:
    bool grabShared(const Rect& area, image::DeviceBitmap& bitmap);
    bool grabPlain(const Rect& area, image::DeviceBitmap& bitmap);
    std::shared_ptr<X11SharedSegment> freeSegment(std::size_t bytes);
    void releaseImageHeader();
    void describeFormat(const XImage& image, image::DeviceBitmap& bitmap) const;
    void snapshotColormap(image::DeviceBitmap& bitmap) const;

    Display* m_display;
    Window m_root;
    Visual* m_visual;
    int m_depth;
    Colormap m_colormap;
    bool m_sharedMemoryUsable;
    bool m_lastGrabShared = false;
    // At most two: a picture may hold one while the next grab fills the other.
    std::vector<std::shared_ptr<X11SharedSegment>> m_segments;
    XShmSegmentInfo m_headerSegment {}; // what the image header is made with
    XImage* m_sharedImage = nullptr; // header over a segment, remade when the size changes
};

} // namespace zentak::platform::x11
