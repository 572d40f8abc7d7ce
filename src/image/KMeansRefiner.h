#pragma once

#include <cstddef>
#include <vector>

#include "image/ColorHistogram.h"
#include "image/DeviceBitmap.h"

namespace zentak::image {

// Improves a palette by Lloyd's passes over the histogram's cells: every cell
// goes to the entry nearest to its mean colour, and every entry moves to the
// (rounded) mean of the pixels it took. An entry that takes no pixels, and any
// entry missing up to `size`, restarts at the cell that adds most to the
// error, so no entry is wasted. Stops when nothing moves or after `maxPasses`.
void RefinePalette(const ColorHistogram& histogram, std::vector<PaletteColor>& palette, std::size_t size,
                   int maxPasses);

}  // namespace zentak::image
