#pragma once

#include <cstddef>
#include <vector>

#include "image/ColorHistogram.h"
#include "image/DeviceBitmap.h"

namespace zentak::image {

// A first palette for a picture: the colour space, in the histogram's cells,
// is cut into at most `maxColors` boxes, each time splitting the box
// of largest squared error at the plane that lowers the total error most
// (Wu's variance-minimising cut), and each box gives the mean colour of its
// pixels. Fewer entries come back when the picture's colours fill fewer cells.
std::vector<PaletteColor> CutColorBoxes(const ColorHistogram& histogram, std::size_t maxColors);

}  // namespace zentak::image
