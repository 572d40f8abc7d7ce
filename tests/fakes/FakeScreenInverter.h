#pragma once

#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "platform/InvertedShapes.h"
#include "platform/ScreenInverter.h"

namespace zentak::fakes {

// Remembers every shape drawn, in order, and keeps the set of pixels that
// are currently inverted, so a test can see what the user sees: a band or a
// frame on the screen, or a clean screen after the erase.
class FakeScreenInverter final : public platform::ScreenInverter {
public:
    using Polyline = std::vector<platform::Point>;
    using Drawing = std::variant<Polyline, platform::Rect>; // a polyline or a rectangle outline

    void invertPolyline(const std::vector<platform::Point>& points) override
    {
        drawings.emplace_back(points);
        toggle(platform::polylinePixels(points));
    }
    void invertRectangleOutline(const platform::Rect& rect) override
    {
        drawings.emplace_back(rect);
        toggle(platform::outlinePixels(rect));
    }
    void flush() override { ++flushes; }

    // Nothing drawn is left on the screen.
    bool screenIsClean() const { return inverted.empty(); }
    bool isInverted(int x, int y) const { return inverted.count({ x, y }) != 0; }

    std::vector<Drawing> drawings;
    std::set<std::pair<int, int>> inverted;
    int flushes = 0;

private:
    void toggle(const std::vector<platform::Rect>& spans)
    {
        for (const platform::Rect& span : spans)
            for (int y = span.top; y < span.bottom; ++y)
                for (int x = span.left; x < span.right; ++x)
                    if (!inverted.erase({ x, y }))
                        inverted.insert({ x, y });
    }
};

} // namespace zentak::fakes
