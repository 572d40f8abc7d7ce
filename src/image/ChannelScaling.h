#pragma once

#include <cstdint>

namespace zentak::image {

// An 8-bit channel rounded to 5 bits: (v * 31 + 127) / 255, written with a
// shift in place of the division so that row loops over it vectorise. The
// identity x / 255 == (x + 1 + (x >> 8)) >> 8 holds for every x below 65536.
constexpr std::uint32_t RoundTo5Bits(std::uint32_t v8)
{
    const std::uint32_t x = v8 * 31 + 127;
    return (x + 1 + (x >> 8)) >> 8;
}

// A 10-bit channel rounded to 8 bits: (v * 255 + 511) / 1023, by a multiply
// and a shift that give the same result for every 10-bit value.
constexpr std::uint32_t Round10To8Bits(std::uint32_t v10) { return (v10 * 1021 + 2048) >> 12; }

// A 5-bit channel spread over 8 bits, so that 0 stays 0 and 31 becomes 255.
constexpr std::uint32_t ExpandFrom5Bits(std::uint32_t v5) { return (v5 << 3) | (v5 >> 2); }

// 0x00RRGGBB as a 5-5-5 pixel, each channel rounded.
constexpr std::uint16_t XrgbTo555(std::uint32_t p)
{
    return static_cast<std::uint16_t>((RoundTo5Bits((p >> 16) & 0xff) << 10)
        | (RoundTo5Bits((p >> 8) & 0xff) << 5) | RoundTo5Bits(p & 0xff));
}

// A 5-5-5 pixel as 0x00RRGGBB.
constexpr std::uint32_t Rgb555ToXrgb(std::uint32_t p)
{
    return (ExpandFrom5Bits((p >> 10) & 0x1f) << 16) | (ExpandFrom5Bits((p >> 5) & 0x1f) << 8)
        | ExpandFrom5Bits(p & 0x1f);
}

} // namespace zentak::image
