#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zentak::image::testing {

// What Pillow, run as Debian's own Python, reads back from a BMP file.
struct DecodedBmp {
    bool ok = false;
    std::string error;
    std::uint32_t type = 0;
    std::uint32_t fileSizeField = 0;
    std::uint32_t fileLength = 0;
    std::uint32_t offBits = 0;
    std::uint32_t headerSize = 0;
    std::int32_t headerWidth = 0;
    std::int32_t headerHeight = 0;
    std::uint32_t bitCount = 0;
    std::string format;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, top row first
};

DecodedBmp DecodeWithPillow(const std::string& path);

} // namespace zentak::image::testing
