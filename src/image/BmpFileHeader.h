#pragma once

#include <cstdint>
#include <optional>

namespace zentak::image {

// The 14 bytes in front of a packed DIB that make it a BMP file.
struct BmpFileHeader {
    static constexpr std::uint32_t kBytes = 14;
    static constexpr std::uint16_t kTypeBm = 0x4d42; // "BM"

    std::uint16_t bfType = kTypeBm;
    std::uint32_t bfSize = 0;
    std::uint16_t bfReserved1 = 0;
    std::uint16_t bfReserved2 = 0;
    std::uint32_t bfOffBits = 0;

    // The file header for a packed DIB of `dibBytes` bytes whose rows start
    // `pixelOffset` bytes into it; none when the file would be 4 GiB or more.
    static std::optional<BmpFileHeader> ForDib(std::uint32_t dibBytes, std::uint32_t pixelOffset);

    void Store(std::uint8_t* bytes) const;
};

} // namespace zentak::image
