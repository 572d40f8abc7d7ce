#pragma once

#include <cstddef>
#include <vector>

#include "image/ColorHistogram.h"
#include "image/DeviceBitmap.h"

namespace zentak::image {

// A first palette for a picture: its colours are cut into at most `maxColors`
// boxes, each time splitting the box of largest squared error at the plane
// that lowers the total error most (Wu's variance-minimising cut), and each
// box gives the mean colour of its pixels. The cut works on the picture's
// distinct colours when the histogram has them, else on its occupied cells;
// it visits only those, so its cost follows the number of colours, never the
// size of the colour space. Fewer entries come back when there are fewer
// colours (or cells) than that.
std::vector<PaletteColor> CutColorBoxes(const ColorHistogram& histogram, std::size_t maxColors);

} // namespace zentak::image
