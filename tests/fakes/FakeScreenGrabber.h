#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ScreenGrabber.h"

namespace zentak::fakes {

// A 24-bit screen of `screen` size whose pixel at (x, y) is `pixelAt(x, y)`.
// It grabs like the real one (corners in any order, clipped to the screen,
// nothing for an empty area) and remembers every area it was asked for.
class FakeScreenGrabber final : public platform::ScreenGrabber {
public:
    explicit FakeScreenGrabber(platform::Rect screen = { 0, 0, 1280, 1024 })
        : screen(screen)
    {
    }

    bool grab(const platform::Rect& area, image::DeviceBitmap& bitmap) override
    {
        requests.push_back(area);
        const platform::Rect clipped = area.normalized().intersected(screen);
        bitmap.pixels.clear();
        bitmap.colormap.clear();
        if (clipped.isEmpty() || failGrabs) {
            bitmap.width = bitmap.height = 0;
            return false;
        }
        bitmap.width = clipped.width();
        bitmap.height = clipped.height();
        bitmap.depth = 24;
        bitmap.bitsPerPixel = 32;
        bitmap.bytesPerLine = static_cast<std::uint32_t>(bitmap.width) * 4;
        bitmap.redMask = 0xff0000;
        bitmap.greenMask = 0x00ff00;
        bitmap.blueMask = 0x0000ff;
        bitmap.pixels.reserve(bitmap.bytesPerLine * static_cast<std::size_t>(bitmap.height));
        for (int y = clipped.top; y < clipped.bottom; ++y)
            for (int x = clipped.left; x < clipped.right; ++x) {
                const std::uint32_t value = pixelAt(x, y);
                for (int byte = 0; byte < 4; ++byte)
                    bitmap.pixels.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
            }
        return true;
    }

    platform::Rect screen;
    std::function<std::uint32_t(int, int)> pixelAt = [](int x, int y) {
        return (static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u)
            & 0xffffffu;
    };
    bool failGrabs = false; // every grab fails, as when the screen cannot be read
    std::vector<platform::Rect> requests; // every area asked for, as given
};

} // namespace zentak::fakes
