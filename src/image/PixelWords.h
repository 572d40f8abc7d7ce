#pragma once

#include <cstdint>
#include <cstring>

namespace zentak::image {

// Pixel words at any address, in the machine's own byte order: the row loops
// run on little-endian machines, where that is the order of DIB pixels, and
// memcpy lets the compiler use plain unaligned loads and stores.
inline std::uint16_t Load16(const std::uint8_t* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline std::uint32_t Load32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void Store16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, 2); }
inline void Store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

} // namespace zentak::image
