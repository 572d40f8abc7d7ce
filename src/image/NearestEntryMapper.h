#pragma once

#include <cstdint>
#include <vector>

#include "image/DeviceBitmap.h"
#include "image/NearestColorSearch.h"

namespace zentak::image {

// Maps pixels to the index of their nearest palette entry, exactly (see
// NearestColorSearch), prepared for the histogram cells the picture occupies.
// A run of equal pixels costs one comparison a pixel. Mapping only reads, so
// several threads may map rows at once.
class NearestEntryMapper {
public:
    NearestEntryMapper(
        const std::vector<PaletteColor>& palette, const std::vector<std::uint32_t>& occupiedCells);

    void MapRow(const std::uint32_t* pixels, std::int32_t width, std::uint8_t* indices) const;

private:
    NearestColorSearch m_search;
};

} // namespace zentak::image
