#pragma once

namespace zentak::platform {

// A width and height in pixels.
struct ScreenSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

} // namespace zentak::platform
