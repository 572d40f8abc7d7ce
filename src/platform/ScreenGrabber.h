#pragma once

#include "image/DeviceBitmap.h"
#include "platform/Geometry.h"

namespace zentak::platform {

// Copies part of the screen into memory, pixels exactly as the screen holds
// them, at the screen's own depth and format.
class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;

    // Replaces `bitmap` with the pixels of `area` (corners in any order),
    // clipped to the screen, together with the screen's colour map on a
    // palette screen. Returns false and leaves `bitmap` empty (width and
    // height 0, no pixels) when no pixel of the area lies on the screen or
    // the screen could not be read. Passing the same bitmap again reuses its
    // storage.
    virtual bool grab(const Rect& area, image::DeviceBitmap& bitmap) = 0;
};

} // namespace zentak::platform
