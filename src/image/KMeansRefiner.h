#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/ColorHistogram.h"
#include "image/DeviceBitmap.h"

namespace zentak::image {

// A colour that Lloyd's passes assign as a whole: a distinct colour of the
// picture, or a histogram cell standing for all its pixels.
struct ColorSample {
    std::uint32_t rgb; // where it is matched: the colour, or the cell's rounded mean
    std::uint64_t count;
    std::uint64_t red; // channel sums of its pixels
    std::uint64_t green;
    std::uint64_t blue;
};

// The picture's distinct colours when the histogram has them, else its cells.
std::vector<ColorSample> SamplesOf(const ColorHistogram& histogram);

// Improves a palette by Lloyd's passes: every sample goes to its nearest
// entry, and every entry moves to the (rounded) mean of the pixels it took. An
// entry that takes no pixels, and any entry missing up to `size`, restarts at
// the sample that adds most to the error, so no entry is wasted. Stops when
// nothing moves or after `maxPasses`.
void RefinePalette(const std::vector<ColorSample>& samples, std::vector<PaletteColor>& palette,
    std::size_t size, int maxPasses);

} // namespace zentak::image
