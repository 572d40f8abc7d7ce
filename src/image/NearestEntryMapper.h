#pragma once

#include <cstdint>
#include <vector>

#include "image/ColorHashMap.h"
#include "image/DeviceBitmap.h"
#include "image/NearestColorSearch.h"

namespace zentak::image {

// Maps pixels to the index of their nearest palette entry. The search runs
// once per distinct colour; its answer is kept per exact 24-bit colour, and a
// run of equal pixels costs one comparison each.
class NearestEntryMapper {
public:
    explicit NearestEntryMapper(const std::vector<PaletteColor>& palette);

    void MapRow(const std::uint32_t* pixels, std::int32_t width, std::uint8_t* indices);

private:
    std::uint8_t IndexOf(std::uint32_t rgb);

    NearestColorSearch m_search;
    ColorHashMap m_known;
};

}  // namespace zentak::image
