#pragma once

#include <cstdlib>
#include <vector>

#include "platform/Geometry.h"

namespace zentak::platform {

// The pixels that inverted feedback covers, as rectangles that never
// overlap, so that inverting each of them once inverts every pixel of the
// shape exactly once and a second drawing restores the screen exactly.
// Shared by the real screen inverters and the test fakes so that both agree
// on which pixels a shape covers.

// One pixel wide, each segment from its first point up to but not including
// its last (a closed polyline covers each corner once).
inline std::vector<Rect> polylinePixels(const std::vector<Point>& points)
{
    std::vector<Rect> spans;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[i + 1];
        if (a == b)
            continue;
        if (a.y == b.y) {
            spans.push_back(
                a.x < b.x ? Rect { a.x, a.y, b.x, a.y + 1 } : Rect { b.x + 1, a.y, a.x + 1, a.y + 1 });
            continue;
        }
        if (a.x == b.x) {
            spans.push_back(
                a.y < b.y ? Rect { a.x, a.y, a.x + 1, b.y } : Rect { a.x, b.y + 1, a.x + 1, a.y + 1 });
            continue;
        }
        // Bresenham's walk; consecutive pixels of one row become one span.
        const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
        const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
        int error = dx + dy;
        Point p = a;
        Rect run { p.x, p.y, p.x + 1, p.y + 1 };
        for (;;) {
            const int doubled = 2 * error;
            if (doubled >= dy) {
                error += dy;
                p.x += sx;
            }
            if (doubled <= dx) {
                error += dx;
                p.y += sy;
            }
            if (p == b)
                break;
            if (p.y == run.top && (p.x == run.right || p.x == run.left - 1)) {
                run.left = std::min(run.left, p.x);
                run.right = std::max(run.right, p.x + 1);
            } else {
                spans.push_back(run);
                run = Rect { p.x, p.y, p.x + 1, p.y + 1 };
            }
        }
        spans.push_back(run);
    }
    return spans;
}

// The outermost pixels of `rect` (corners in any order), each once.
inline std::vector<Rect> outlinePixels(const Rect& rect)
{
    const Rect r = rect.normalized();
    if (r.isEmpty())
        return {};
    if (r.width() <= 2 || r.height() <= 2)
        return { r };
    return {
        { r.left, r.top, r.right, r.top + 1 },
        { r.left, r.bottom - 1, r.right, r.bottom },
        { r.left, r.top + 1, r.left + 1, r.bottom - 1 },
        { r.right - 1, r.top + 1, r.right, r.bottom - 1 },
    };
}

} // namespace zentak::platform
