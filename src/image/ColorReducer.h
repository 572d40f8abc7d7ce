#pragma once

#include <cstddef>
#include <cstdint>

#include "image/DeviceBitmap.h"

namespace zentak::image {

// A true-colour picture to reduce: rows top first, each pixel 0x00RRGGBB,
// rows `stridePixels` pixels apart.
struct RgbImage {
    const std::uint32_t* pixels;
    std::int32_t width;
    std::int32_t height;
    std::size_t stridePixels;
};

// Fills `table` (2, 16 or 256 entries for bits 1, 4, 8; unused entries zero) and writes the packed rows at
// `bits` bits per pixel, bottom row first, each `dibStride` bytes, row padding zero. With `fixed` a real
// palette snapshot (isDefault false), its colours are used; otherwise 8 and 4 bits fit an adaptive palette to
// the picture and 1 bit is black and white. Deterministic.
//
// When the snapshot has more colours than the table holds (a 256-colour screen saved at 16 colours), a table
// of the snapshot's first entries would lose most of the picture, so the table is fitted to the picture
// instead; the picture's colours all come from the snapshot anyway. At 1 bit such a snapshot gives black and
// white. Every pixel is mapped to its nearest table entry in plain RGB distance (no dithering). Other values
// of `bits` write nothing. The work runs on several threads; its result does not depend on how many. When no
// memory can be had for its tables it throws std::bad_alloc, having written nothing that the caller may rely
// on.
void ReduceColors(const RgbImage& source, std::uint16_t bits, const ScreenPalette* fixed, PaletteColor* table,
    std::uint8_t* dibRows, std::uint32_t dibStride);

} // namespace zentak::image
