#pragma once

#include <cstdint>
#include <vector>

#include "image/ColorReducer.h"

namespace zentak::image {

struct ColorCount {
    std::uint32_t rgb;    // 0x00RRGGBB
    std::uint32_t count;  // pixels of that colour
};

// The distinct colours of a picture with the number of pixels of each, in
// ascending order of colour value so that everything built on it is the same
// from run to run.
std::vector<ColorCount> CountColors(const RgbImage& source);

}  // namespace zentak::image
