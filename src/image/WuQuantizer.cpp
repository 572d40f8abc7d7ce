#include "image/WuQuantizer.h"

#include <array>
#include <cstdint>

#include "image/ParallelBands.h"

namespace zentak::image {

namespace {

// The grid the boxes are cut on. For 256 entries it is the histogram's own
// cells: a coarser grid (5 bits) makes a visibly worse start for Lloyd's
// passes on screen contents, whose colours crowd few cells. A table of 16
// entries has boxes far larger than a cell, and 5 bits keep its moment table
// at 1.4 MB instead of 11 MB.
int GridBitsFor(std::size_t maxColors)
{
    return maxColors > 16 ? ColorHistogram::kCellBits : ColorHistogram::kCellBits - 1;
}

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
    Moments& operator-=(const Moments& o)
    {
        weight -= o.weight, red -= o.red, green -= o.green, blue -= o.blue, squares -= o.squares;
        return *this;
    }
    friend Moments operator+(Moments a, const Moments& b) { return a += b; }
    friend Moments operator-(Moments a, const Moments& b) { return a -= b; }

    // Sum of squared channel sums over the count: what the error falls by
    // when the region is represented by its mean.
    double Spread() const
    {
        if (weight == 0)
            return 0;
        const double r = double(red), g = double(green), b = double(blue);
        return (r * r + g * g + b * b) / double(weight);
    }
};

// A box of cells: lower bounds exclusive, upper bounds inclusive.
struct Box {
    std::array<int, 3> low { 0, 0, 0 };
    std::array<int, 3> high { 0, 0, 0 };
    int CellCount() const { return (high[0] - low[0]) * (high[1] - low[1]) * (high[2] - low[2]); }
};

class CumulativeMoments {
public:
    CumulativeMoments(const ColorHistogram& histogram, int bits)
        : m_side(1 << bits), m_dim(m_side + 1), m_table(std::size_t(m_dim) * std::size_t(m_dim) * std::size_t(m_dim))
    {
        constexpr int fine = ColorHistogram::kCellBits;
        constexpr std::uint32_t mask = (1u << fine) - 1;
        const int fold = fine - bits;
        for (std::size_t i = 0; i < histogram.Cells().size(); ++i) {
            const std::uint32_t index = histogram.OccupiedCells()[i];
            const ColorHistogram::Cell& c = histogram.Cells()[i];
            Moments cell;
            cell.weight = std::int64_t(c.count), cell.red = std::int64_t(c.red), cell.green = std::int64_t(c.green);
            cell.blue = std::int64_t(c.blue);
            // The spread within a histogram cell is not kept; each counts as
            // its pixels all at the cell's mean.
            cell.squares = cell.Spread();
            m_table[Cell(int(((index >> (2 * fine)) & mask) >> fold) + 1, int(((index >> fine) & mask) >> fold) + 1,
                         int((index & mask) >> fold) + 1)]
                += cell;
        }
        // Turn the cells into sums over the box from the origin to each cell:
        // running sums along blue, then green, then red. Each sweep runs in
        // bands of independent lines on threads.
        const unsigned bands = BandCountFor(std::size_t(m_side), 8);
        const auto sweep = [&](auto&& line) {
            RunBands(bands, [&](unsigned band) {
                const int end = 1 + int(BandBegin(std::size_t(m_side), bands, band + 1));
                for (int outer = 1 + int(BandBegin(std::size_t(m_side), bands, band)); outer < end; ++outer)
                    for (int inner = 1; inner < m_dim; ++inner)
                        line(outer, inner);
            });
        };
        sweep([&](int r, int g) {
            for (int b = 2; b < m_dim; ++b)
                m_table[Cell(r, g, b)] += m_table[Cell(r, g, b - 1)];
        });
        sweep([&](int r, int b) {
            for (int g = 2; g < m_dim; ++g)
                m_table[Cell(r, g, b)] += m_table[Cell(r, g - 1, b)];
        });
        sweep([&](int g, int b) {
            for (int r = 2; r < m_dim; ++r)
                m_table[Cell(r, g, b)] += m_table[Cell(r - 1, g, b)];
        });
    }

    // The box of the whole colour space.
    Box Whole() const
    {
        Box box;
        box.high = { m_side, m_side, m_side };
        return box;
    }
    int Side() const { return m_side; }

    Moments At(const std::array<int, 3>& p) const { return m_table[Cell(p[0], p[1], p[2])]; }

    Moments Of(const Box& box) const
    {
        const auto& lo = box.low;
        const auto& hi = box.high;
        return At({ hi[0], hi[1], hi[2] }) - At({ hi[0], hi[1], lo[2] }) - At({ hi[0], lo[1], hi[2] })
            + At({ hi[0], lo[1], lo[2] }) - At({ lo[0], hi[1], hi[2] }) + At({ lo[0], hi[1], lo[2] })
            + At({ lo[0], lo[1], hi[2] }) - At({ lo[0], lo[1], lo[2] });
    }

    // The moments of the part of `box` whose coordinate on `axis` is at most `position`.
    Moments Below(const Box& box, int axis, int position) const
    {
        Box part = box;
        part.high[axis] = position;
        return Of(part);
    }

private:
    // Cells are indexed from 1; row 0 of each direction stays zero.
    std::size_t Cell(int r, int g, int b) const
    {
        return (std::size_t(r) * std::size_t(m_dim) + std::size_t(g)) * std::size_t(m_dim) + std::size_t(b);
    }

    int m_side;  // cells per channel
    int m_dim;
    std::vector<Moments> m_table;
};

double SquaredError(const CumulativeMoments& moments, const Box& box)
{
    const Moments m = moments.Of(box);
    return m.squares - m.Spread();
}

// Splits `box` into itself (the lower part) and `upper` at the best plane;
// false when no plane divides its pixels.
bool Split(const CumulativeMoments& moments, Box& box, Box& upper)
{
    const Moments whole = moments.Of(box);
    double bestGain = 0;
    int bestAxis = -1;
    int bestCut = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int cut = box.low[axis] + 1; cut < box.high[axis]; ++cut) {
            const Moments lower = moments.Below(box, axis, cut);
            if (lower.weight == 0 || lower.weight == whole.weight)
                continue;
            const double gain = lower.Spread() + (whole - lower).Spread();
            if (gain > bestGain) {
                bestGain = gain;
                bestAxis = axis;
                bestCut = cut;
            }
        }
    }
    if (bestAxis < 0)
        return false;
    upper = box;
    box.high[bestAxis] = bestCut;
    upper.low[bestAxis] = bestCut;
    return true;
}

}  // namespace

std::vector<PaletteColor> CutColorBoxes(const ColorHistogram& histogram, std::size_t maxColors)
{
    if (histogram.OccupiedCells().empty() || maxColors == 0)
        return {};
    const CumulativeMoments moments(histogram, GridBitsFor(maxColors));
    std::vector<Box> boxes(1, moments.Whole());
    std::vector<double> errors(1, SquaredError(moments, boxes[0]));
    std::vector<bool> splittable(1, true);
    while (boxes.size() < maxColors) {
        std::size_t worst = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (splittable[i] && boxes[i].CellCount() > 1 && errors[i] > 0
                && (worst == boxes.size() || errors[i] > errors[worst]))
                worst = i;
        if (worst == boxes.size())
            break;
        Box upper;
        if (!Split(moments, boxes[worst], upper)) {
            splittable[worst] = false;
            continue;
        }
        boxes.push_back(upper);
        errors[worst] = SquaredError(moments, boxes[worst]);
        errors.push_back(SquaredError(moments, upper));
        splittable.push_back(true);
    }

    std::vector<PaletteColor> palette;
    palette.reserve(boxes.size());
    for (const Box& box : boxes) {
        const Moments m = moments.Of(box);
        const auto mean = [&](std::int64_t sum) {
            return std::uint8_t((sum * 2 + m.weight) / (m.weight * 2));  // rounded to nearest
        };
        palette.push_back(PaletteColor { mean(m.red), mean(m.green), mean(m.blue) });
    }
    return palette;
}

}  // namespace zentak::image
