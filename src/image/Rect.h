#pragma once

#include <algorithm>
#include <cstdint>

namespace zentak::image {

// A point: origin at the top left (of the screen, or of a picture).
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

// A rectangle by its edges. Right and bottom are exclusive: the
// rectangle (10, 20, 110, 70) holds the 100 x 50 pixels from column 10 to 109
// and row 20 to 69.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool operator==(const Rect&) const = default;

    // The rectangle spanned by two opposite corners given in any order, the
    // larger coordinate of each pair being the exclusive one.
    static Rect fromCorners(Point a, Point b)
    {
        return Rect { std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y) };
    }
    Rect normalized() const { return fromCorners({ left, top }, { right, bottom }); }
    Rect intersected(const Rect& other) const
    {
        return Rect { std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom) };
    }
};

} // namespace zentak::image
