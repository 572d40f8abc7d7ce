#pragma once

#include <functional>
#include <vector>

#include "capture/ScreenGrabTarget.h"
#include "platform/Geometry.h"

namespace zentak::capture {

// Stands in for the view's grab: remembers the corners of each grab and lets
// the test look at the desktop at the very moment of the grab.
class RecordingGrabTarget final : public ScreenGrabTarget {
public:
    struct Grab {
        platform::Point first;
        platform::Point second;
        bool operator==(const Grab&) const = default;
    };

    void GrabScreen(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override
    {
        grabs.push_back({ { x1, y1 }, { x2, y2 } });
        if (atGrab)
            atGrab();
    }

    std::vector<Grab> grabs;
    std::function<void()> atGrab;
};

} // namespace zentak::capture
