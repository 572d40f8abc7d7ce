#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "image/BitmapInfoHeader.h"
#include "image/DeviceBitmap.h"

namespace zentak::image {

// A checked reading of a locked packed DIB: the header, where the colour
// table and the rows are, and how long they are. It is made only when the
// block really holds everything its header announces, so code that reads a
// block through a view never reads past its end. Valid while the lock lasts.
struct PackedDibView {
    BitmapInfoHeader header;
    const std::uint8_t* colorTable = nullptr; // ColorCount entries: blue, green, red, 0
    const std::uint8_t* pixels = nullptr; // the rows, bottom row first
    std::uint32_t stride = 0;
    std::uint32_t imageBytes = 0; // stride x height
    std::uint32_t dibBytes = 0; // header, colour table and rows: what a file or the clipboard carries

    // A block of `size` bytes at `bytes` whose header is one the image core
    // can read: BI_RGB, 1, 4, 8, 16, 24 or 32 bits, width and height not
    // negative, and all of it inside the block. Otherwise none.
    static std::optional<PackedDibView> Of(const std::uint8_t* bytes, std::size_t size);

    std::int32_t width() const { return header.biWidth; }
    std::int32_t height() const { return header.biHeight; }
    std::uint16_t bitCount() const { return header.biBitCount; }
    std::uint16_t colorCount() const;
    PaletteColor tableColor(std::uint32_t index) const;

    // Row `y` of the picture counted from the top (the block stores the bottom row first).
    const std::uint8_t* topDownRow(std::int32_t y) const
    {
        return pixels + static_cast<std::size_t>(header.biHeight - 1 - y) * stride;
    }
};

} // namespace zentak::image
