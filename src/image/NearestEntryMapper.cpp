/*
 * Turns a row of pixels into palette indices, asking the search only when the colour differs from
 * that of the pixel before.
 */
#include "image/NearestEntryMapper.h"

namespace zentak::image {

NearestEntryMapper::NearestEntryMapper(
    const std::vector<PaletteColor>& palette, const std::vector<std::uint32_t>& occupiedCells)
    : m_search(palette, occupiedCells)
{
}

void NearestEntryMapper::MapRow(const std::uint32_t* pixels, std::int32_t width, std::uint8_t* indices) const
{
    std::uint32_t previous = 0xffffffffu; // no pixel has this value after masking
    std::uint8_t index = 0;
    for (std::int32_t x = 0; x < width; ++x) {
        // The top byte is dropped so that pixels differing only there count as one run and share a
        // lookup.
        const std::uint32_t rgb = pixels[x] & 0xffffffu;
        if (rgb != previous) {
            index = std::uint8_t(m_search.Nearest(rgb));
            previous = rgb;
        }
        indices[x] = index;
    }
}

} // namespace zentak::image
