#pragma once

namespace zentak::platform {

// Screen coordinates in pixels, origin at the top-left corner of the screen.
struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// A rectangle by its edges; right and bottom are exclusive.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace zentak::platform
