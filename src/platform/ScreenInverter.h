#pragma once

#include <vector>

#include "platform/Geometry.h"

namespace zentak::platform {

// Draws feedback on the live screen, over every program's windows, by
// inverting pixels. Drawing the same shape a second time restores exactly
// what was there, which is how the feedback is erased.
class ScreenInverter {
public:
    virtual ~ScreenInverter() = default;

    // Inverts the one-pixel line through `points`, each segment from its
    // first point up to but not including its last, so that a closed
    // polyline (last point equal to the first) inverts each pixel of its
    // path once.
    virtual void invertPolyline(const std::vector<Point>& points) = 0;
    // Inverts the outermost pixels of `rect` (corners in any order), each
    // once; an empty rectangle inverts nothing.
    virtual void invertRectangleOutline(const Rect& rect) = 0;
    // Returns once everything drawn so far is on the screen, so that a grab
    // made afterwards sees the screen as drawn.
    virtual void flush() = 0;
};

} // namespace zentak::platform
