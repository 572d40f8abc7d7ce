#pragma once

#include <cstdint>

namespace zentak::image {

// Black and white by luminance (ITU-R BT.601 weights): index 1 (white) for a
// pixel brighter than half, index 0 (black) otherwise.
void ThresholdRow(const std::uint32_t* pixels, std::int32_t width, std::uint8_t* indices);

} // namespace zentak::image
