#pragma once

#include <cstdint>

#include "image/DeviceBitmap.h"
#include "image/DevicePixelReader.h"

namespace zentak::image {

// Writes the packed DIB of `bitmap` at the screen's own depth (the reader's
// dibBitCount) into `block`, which holds exactly the size the layout rules
// give: header, colour table (the screen's colour map, the rest zero) and
// rows, bottom row first, padding zero.
void WriteOwnDepthDib(const DevicePixelReader& reader, const DeviceBitmap& bitmap, std::uint8_t* block);

} // namespace zentak::image
