#include "image/NearestEntryMapper.h"

namespace zentak::image {

NearestEntryMapper::NearestEntryMapper(const std::vector<PaletteColor>& palette) : m_search(palette) { }

std::uint8_t NearestEntryMapper::IndexOf(std::uint32_t rgb)
{
    if (const std::uint32_t* known = m_known.Find(rgb))
        return std::uint8_t(*known);
    const std::uint32_t index = m_search.Nearest(rgb);
    m_known[rgb] = index;
    return std::uint8_t(index);
}

void NearestEntryMapper::MapRow(const std::uint32_t* pixels, std::int32_t width, std::uint8_t* indices)
{
    std::uint32_t previous = 0xffffffffu;  // no pixel has this value after masking
    std::uint8_t index = 0;
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t rgb = pixels[x] & 0xffffffu;
        if (rgb != previous) {
            index = IndexOf(rgb);
            previous = rgb;
        }
        indices[x] = index;
    }
}

}  // namespace zentak::image
