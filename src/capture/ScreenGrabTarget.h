#pragma once

#include <cstdint>

namespace zentak::capture {

// Where a capture hands the rectangle it chose: the image view, which copies
// that part of the screen into the document and fits the main window around
// the picture. The capture has erased its feedback and flushed the screen
// before calling, so the grab sees the screen as the user left it.
class ScreenGrabTarget {
public:
    virtual ~ScreenGrabTarget() = default;

    // Two opposite corners in screen coordinates, in any order; the larger
    // coordinate of each pair is exclusive. Equal corners ask for an empty
    // picture (a click without a drag).
    virtual void GrabScreen(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
};

} // namespace zentak::capture
