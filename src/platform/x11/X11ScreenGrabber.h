#pragma once

#include <cstddef>

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "platform/ScreenGrabber.h"
#include "platform/x11/X11Connection.h"

namespace zentak::platform::x11 {

// Grabs the root window. Where the server offers MIT-SHM the pixels come
// through one shared-memory segment that is kept from grab to grab and only
// grown, since making a segment costs many times more than the copy itself;
// without it (a remote display, a server that refuses) plain XGetImage.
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
    bool ensureSegment(std::size_t bytes);
    void releaseSegment();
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
    XShmSegmentInfo m_segment {};
    std::size_t m_segmentSize = 0;
    XImage* m_sharedImage = nullptr; // header over the segment, remade when the size changes
};

} // namespace zentak::platform::x11
