#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

namespace zentak::platform::x11 {

// One MIT-SHM segment mapped into this process and attached to the X server,
// which writes grabbed pixels straight into it. The server's side ends with
// detach(), while the display is still open; our mapping ends when the last
// owner lets go, so a picture lent this memory may outlive the grabber and the
// display alike.
class X11SharedSegment {
public:
    // A new segment of `bytes` bytes attached to the server, or none when the
    // system or the server (one on another machine) refuses.
    static std::shared_ptr<X11SharedSegment> create(Display* display, std::size_t bytes);

    ~X11SharedSegment();
    X11SharedSegment(const X11SharedSegment&) = delete;
    X11SharedSegment& operator=(const X11SharedSegment&) = delete;

    // Tells the server to forget the segment; our mapping stays.
    void detach();

    std::uint8_t* data() const { return reinterpret_cast<std::uint8_t*>(m_info.shmaddr); }
    std::size_t size() const { return m_size; }
    // What XShmGetImage reads through the image's obdata.
    XShmSegmentInfo* info() { return &m_info; }

private:
    X11SharedSegment() = default;

    Display* m_display = nullptr;
    XShmSegmentInfo m_info {};
    std::size_t m_size = 0;
    bool m_attached = false;
};

} // namespace zentak::platform::x11
