#include "image/WuQuantizer.h"

#include <array>
#include <cstdint>

namespace zentak::image {

namespace {

    // Pixel count, channel sums and sum of squares of all pixels in a region.
    struct Moments {
        std::int64_t weight = 0;
        std::int64_t red = 0;
        std::int64_t green = 0;
        std::int64_t blue = 0;
        double squares = 0;

        Moments& operator+=(const Moments& o)
        {
            weight += o.weight, red += o.red, green += o.green, blue += o.blue, squares += o.squares;
            return *this;
        }
        friend Moments operator-(Moments a, const Moments& b)
        {
            a.weight -= b.weight, a.red -= b.red, a.green -= b.green, a.blue -= b.blue,
                a.squares -= b.squares;
            return a;
        }

        std::int64_t Channel(int axis) const { return axis == 0 ? red : axis == 1 ? green : blue; }

        // Sum of squared channel sums over the count: what the error falls by
        // when the region is represented by its mean.
        double Spread() const
        {
            if (weight == 0)
                return 0;
            const double r = double(red), g = double(green), b = double(blue);
            return (r * r + g * g + b * b) / double(weight);
        }
        double Error() const { return squares - Spread(); }
    };

    // What the boxes are cut around: a distinct colour, at its 8-bit channel
    // values, or a histogram cell, at its 6-bit coordinates.
    struct Point {
        std::array<std::uint8_t, 3> at;
        Moments moments;
    };

    std::vector<Point> PointsOf(const ColorHistogram& histogram, int& side)
    {
        std::vector<Point> points;
        if (histogram.HasExactColors()) {
            side = 256;
            points.reserve(histogram.ExactColors().size());
            for (const ColorCount& c : histogram.ExactColors()) {
                const std::int64_t r = (c.rgb >> 16) & 0xff, g = (c.rgb >> 8) & 0xff, b = c.rgb & 0xff,
                                   w = c.count;
                Point p { { std::uint8_t(r), std::uint8_t(g), std::uint8_t(b) }, {} };
                p.moments.weight = w, p.moments.red = w * r, p.moments.green = w * g, p.moments.blue = w * b;
                p.moments.squares = double(w * (r * r + g * g + b * b));
                points.push_back(p);
            }
            return points;
        }
        constexpr int bits = ColorHistogram::kCellBits;
        constexpr std::uint32_t mask = (1u << bits) - 1;
        side = 1 << bits;
        points.reserve(histogram.Cells().size());
        for (std::size_t i = 0; i < histogram.Cells().size(); ++i) {
            const std::uint32_t index = histogram.OccupiedCells()[i];
            const ColorHistogram::Cell& c = histogram.Cells()[i];
            Point p { { std::uint8_t((index >> (2 * bits)) & mask), std::uint8_t((index >> bits) & mask),
                          std::uint8_t(index & mask) },
                {} };
            p.moments.weight = std::int64_t(c.count), p.moments.red = std::int64_t(c.red);
            p.moments.green = std::int64_t(c.green), p.moments.blue = std::int64_t(c.blue);
            // The spread within a cell is not kept; its pixels count as all at
            // the cell's mean.
            p.moments.squares = p.moments.Spread();
            points.push_back(p);
        }
        return points;
    }

    // A box: the points [begin, end) of the point list, which splitting keeps
    // grouped by box.
    struct Box {
        std::size_t begin;
        std::size_t end;
        Moments moments;
        bool splittable;
    };

    // Splits `box` into itself (the lower part) and `upper` at the plane that
    // leaves the least error; false when all its points lie on one spot.
    bool Split(std::vector<Point>& points, Box& box, Box& upper, std::vector<Moments>& planes, int side)
    {
        double bestGain = box.moments.Spread();
        int bestAxis = -1;
        int bestCut = 0;
        for (int axis = 0; axis < 3; ++axis) {
            planes.assign(std::size_t(side), Moments {});
            for (std::size_t i = box.begin; i < box.end; ++i)
                planes[points[i].at[std::size_t(axis)]] += points[i].moments;
            Moments lower;
            for (int cut = 0; cut + 1 < side; ++cut) {
                lower += planes[std::size_t(cut)];
                if (lower.weight == 0)
                    continue;
                if (lower.weight == box.moments.weight)
                    break;
                const double gain = lower.Spread() + (box.moments - lower).Spread();
                if (gain > bestGain) {
                    bestGain = gain;
                    bestAxis = axis;
                    bestCut = cut;
                }
            }
        }
        if (bestAxis < 0)
            return false;
        std::size_t middle = box.begin;
        Moments lower;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            if (points[i].at[std::size_t(bestAxis)] <= bestCut) {
                lower += points[i].moments;
                std::swap(points[i], points[middle++]);
            }
        }
        upper = Box { middle, box.end, box.moments - lower, true };
        box = Box { box.begin, middle, lower, true };
        return true;
    }

} // namespace

std::vector<PaletteColor> CutColorBoxes(const ColorHistogram& histogram, std::size_t maxColors)
{
    int side = 0;
    std::vector<Point> points = PointsOf(histogram, side);
    if (points.empty() || maxColors == 0)
        return {};
    Box whole { 0, points.size(), {}, true };
    for (const Point& p : points)
        whole.moments += p.moments;
    std::vector<Box> boxes(1, whole);
    std::vector<double> errors(1, whole.moments.Error());
    std::vector<Moments> planes;
    while (boxes.size() < maxColors) {
        std::size_t worst = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].splittable && boxes[i].end - boxes[i].begin > 1 && errors[i] > 0
                && (worst == boxes.size() || errors[i] > errors[worst]))
                worst = i;
        if (worst == boxes.size())
            break;
        Box upper {};
        if (!Split(points, boxes[worst], upper, planes, side)) {
            boxes[worst].splittable = false;
            continue;
        }
        boxes.push_back(upper);
        errors[worst] = boxes[worst].moments.Error();
        errors.push_back(upper.moments.Error());
    }

    std::vector<PaletteColor> palette;
    palette.reserve(boxes.size());
    for (const Box& box : boxes) {
        const Moments& m = box.moments;
        const auto mean = [&](std::int64_t sum) {
            return std::uint8_t((sum * 2 + m.weight) / (m.weight * 2)); // rounded to nearest
        };
        palette.push_back(PaletteColor { mean(m.red), mean(m.green), mean(m.blue) });
    }
    return palette;
}

} // namespace zentak::image
