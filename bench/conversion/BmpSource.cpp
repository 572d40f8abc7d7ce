#include "BmpSource.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace zentak::bench {

namespace {

std::uint32_t Read32(const std::vector<std::uint8_t>& data, std::size_t at)
{
    if (at + 4 > data.size())
        throw std::runtime_error("truncated BMP file");
    return std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 | std::uint32_t(data[at + 2]) << 16
        | std::uint32_t(data[at + 3]) << 24;
}

std::uint16_t Read16(const std::vector<std::uint8_t>& data, std::size_t at)
{
    return std::uint16_t(Read32(data, at) & 0xffff);
}

}  // namespace

image::DeviceBitmap ReadBmpAsScreen(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw std::runtime_error("cannot open " + path);
    std::vector<std::uint8_t> data;
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    data.resize(length > 0 ? std::size_t(length) : 0);
    const std::size_t got = std::fread(data.data(), 1, data.size(), file);
    std::fclose(file);
    if (got != data.size())
        throw std::runtime_error("cannot read " + path);
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M')
        throw std::runtime_error(path + " is not a BMP file");
    const std::uint32_t offset = Read32(data, 10);
    const std::int32_t width = std::int32_t(Read32(data, 18));
    const std::int32_t rawHeight = std::int32_t(Read32(data, 22));
    const std::uint16_t bitCount = Read16(data, 28);
    const std::uint32_t compression = Read32(data, 30);
    if ((bitCount != 24 && bitCount != 32) || (compression != 0 && compression != 3) || width <= 0 || rawHeight == 0)
        throw std::runtime_error(path + ": only uncompressed 24- and 32-bit BMP files are read");
    const bool bottomUp = rawHeight > 0;
    const std::int32_t height = bottomUp ? rawHeight : -rawHeight;
    const std::size_t stride = (std::size_t(width) * bitCount + 31) / 32 * 4;
    if (offset + stride * std::size_t(height) > data.size())
        throw std::runtime_error(path + ": pixel rows are truncated");

    image::DeviceBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.depth = 24;
    bitmap.bitsPerPixel = 32;
    bitmap.bytesPerLine = std::uint32_t(width) * 4;
    bitmap.redMask = 0xff0000;
    bitmap.greenMask = 0xff00;
    bitmap.blueMask = 0xff;
    bitmap.pixels.resize(std::size_t(bitmap.bytesPerLine) * std::size_t(height));
    const std::size_t bytesPerPixel = bitCount / 8;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* in = data.data() + offset + stride * std::size_t(bottomUp ? height - 1 - y : y);
        auto* out = reinterpret_cast<std::uint32_t*>(bitmap.pixels.data() + std::size_t(y) * bitmap.bytesPerLine);
        for (std::int32_t x = 0; x < width; ++x, in += bytesPerPixel)
            out[x] = std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16;
    }
    return bitmap;
}

}  // namespace zentak::bench
