#pragma once

#include <cstdint>

namespace zentak::image {

constexpr std::uint32_t kBiRgb = 0;

// The 40-byte BITMAPINFOHEADER at the start of a packed DIB, as values. It is
// read from and written to the block's bytes field by field, little-endian,
// so the block never depends on the machine's layout of a struct.
struct BitmapInfoHeader {
    static constexpr std::uint32_t kBytes = 40;

    std::uint32_t biSize = kBytes;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = kBiRgb;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;

    // The header every block made here carries: BI_RGB, bottom row first.
    static BitmapInfoHeader ForPicture(
        std::int32_t width, std::int32_t height, std::uint16_t bitCount, std::uint32_t sizeImage);

    static BitmapInfoHeader Load(const std::uint8_t* bytes);
    void Store(std::uint8_t* bytes) const;

    bool operator==(const BitmapInfoHeader&) const = default;
};

} // namespace zentak::image
