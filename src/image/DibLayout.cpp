/*
 * Works out DIB byte sizes as a chain, row stride to image bytes to whole block, where a failure
 * at one step is passed on as an empty result by those after it.
 */
#include "image/DibLayout.h"

#include <limits>

#include "image/BitmapInfoHeader.h"

namespace zentak::image::dib_layout {
namespace {

    constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();

} // namespace

std::optional<std::uint32_t> Stride(std::int32_t width, std::uint16_t bitCount)
{
    if (width < 0)
        return std::nullopt;
    // Adding 31 before dividing rounds a part-filled word up: 5 pixels of 24 bits give (120 + 31)
    // / 32 = 4 words, 16 bytes. Width 0 gives stride 0, which is a valid result, not a failure.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    if (stride > kMax32)
        return std::nullopt;
    return static_cast<std::uint32_t>(stride);
}

std::optional<std::uint32_t> ImageBytes(std::int32_t width, std::int32_t height, std::uint16_t bitCount)
{
    const auto stride = Stride(width, bitCount);
    if (!stride || height < 0)
        return std::nullopt;
    const std::uint64_t bytes = static_cast<std::uint64_t>(*stride) * static_cast<std::uint64_t>(height);
    if (bytes > kMax32)
        return std::nullopt;
    return static_cast<std::uint32_t>(bytes);
}

std::optional<std::uint32_t> BlockBytes(std::int32_t width, std::int32_t height, std::uint16_t bitCount)
{
    const auto image = ImageBytes(width, height, bitCount);
    if (!image)
        return std::nullopt;
    const std::uint64_t bytes
        = std::uint64_t { BitmapInfoHeader::kBytes } + ColorTableBytes(bitCount) + *image;
    if (bytes > kMax32)
        return std::nullopt;
    return static_cast<std::uint32_t>(bytes);
}

} // namespace zentak::image::dib_layout
