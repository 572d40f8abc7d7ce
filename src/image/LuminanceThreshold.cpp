#include "image/LuminanceThreshold.h"

namespace zentak::image {

void ThresholdRow(const std::uint32_t* pixels, std::int32_t width, std::uint8_t* indices)
{
    // 299 R + 587 G + 114 B is a thousand times the luminance; half of the
    // full scale 255 is 127.5.
    constexpr std::uint32_t kHalf = 127500;
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t p = pixels[x];
        const std::uint32_t luma = 299 * ((p >> 16) & 0xff) + 587 * ((p >> 8) & 0xff) + 114 * (p & 0xff);
        indices[x] = luma > kHalf ? 1 : 0;
    }
}

} // namespace zentak::image
