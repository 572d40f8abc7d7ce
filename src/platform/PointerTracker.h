#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

namespace zentak::platform {

// A pointer image as plain data: `argb` holds width x height pixels, rows top
// first, 0xAARRGGBB each. An empty image asks for the desktop's own
// cross-hair.
struct CursorImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    Point hotSpot;
    std::vector<std::uint32_t> argb;

    bool isEmpty() const
    {
        return width <= 0 || height <= 0 || argb.size() < static_cast<std::size_t>(width) * height;
    }
};

// Receives the pointer while tracking lasts; positions are in screen
// coordinates, taken when the event happened. A handler may end tracking.
class PointerListener {
public:
    virtual ~PointerListener() = default;
    virtual void onPointerMoved(Point position) = 0;
    virtual void onLeftButtonPressed(Point position) = 0;
    virtual void onLeftButtonReleased(Point position) = 0;
    // The right button was released: the user asks for the context menu,
    // which during a capture means "cancel".
    virtual void onContextMenuRequested(Point position) = 0;
};

// Takes the pointer for the whole screen, over every program's windows, so
// that a capture sees each move and click while our own window is minimised.
class PointerTracker {
public:
    virtual ~PointerTracker() = default;

    // Shows `cursor` and sends every move, left press and release and right
    // release to `listener` until stopTracking(). Starting again while
    // tracking replaces cursor and listener. Returns false when the desktop
    // refused the pointer; nothing is tracked then.
    virtual bool startTracking(const CursorImage& cursor, PointerListener& listener) = 0;
    // Gives the pointer back; harmless when not tracking.
    virtual void stopTracking() = 0;
    virtual bool isTracking() const = 0;
};

} // namespace zentak::platform
