#pragma once

#include <cstdint>
#include <vector>

#include "image/PackedDibView.h"
#include "image/Rect.h"

namespace zentak::image {

// Pixels 0x00RRGGBB, top row first, `width` pixels a row with no gaps: the
// form in which a drawing target wraps a picture in an image of its toolkit.
struct RgbRows {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

// The part of the picture inside `source` (clipped to the picture), one to one.
RgbRows ExpandDibRegion(const PackedDibView& picture, const Rect& source);

// `source` scaled to `width` x `height` by dropping or repeating whole rows
// and columns (each destination pixel takes the source pixel under its
// centre), so that no colours are blended. Source pixels outside the picture
// take the nearest edge pixel. Empty when any size is not positive.
RgbRows StretchDibRegion(
    const PackedDibView& picture, const Rect& source, std::int32_t width, std::int32_t height);

// The same for the destination rows [firstRow, firstRow + rowCount) only,
// written to `out` (rowCount x width pixels), so that a large printout can be
// made in bands.
void StretchDibRows(const PackedDibView& picture, const Rect& source, std::int32_t width, std::int32_t height,
    std::int32_t firstRow, std::int32_t rowCount, std::uint32_t* out);

} // namespace zentak::image
