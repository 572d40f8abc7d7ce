#pragma once

#include <cstdint>
#include <vector>

#include "image/BlockLock.h"
#include "image/DeviceBitmap.h"
#include "image/MemoryBlock.h"

namespace zentak::image::testing {

// A direct-colour device bitmap whose pixels are the given units (top row
// first), stored in `bitsPerPixel` bits in `byteOrder`, rows padded to 32 bits
// with 0xEE so that a reader that strays into the padding shows.
inline DeviceBitmap DirectBitmap(std::int32_t width, std::int32_t height, std::uint16_t depth,
    std::uint16_t bitsPerPixel, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
    ByteOrder byteOrder, const std::vector<std::uint32_t>& units)
{
    DeviceBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.depth = depth;
    bitmap.bitsPerPixel = bitsPerPixel;
    bitmap.bytesPerLine = (static_cast<std::uint32_t>(width) * bitsPerPixel + 31) / 32 * 4;
    bitmap.redMask = redMask;
    bitmap.greenMask = greenMask;
    bitmap.blueMask = blueMask;
    bitmap.byteOrder = byteOrder;
    bitmap.pixels.assign(static_cast<std::size_t>(bitmap.bytesPerLine) * height, 0xee);
    const int unitBytes = bitsPerPixel / 8;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t unit = units[static_cast<std::size_t>(y) * width + x];
            std::uint8_t* p = bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.bytesPerLine
                + static_cast<std::size_t>(x) * unitBytes;
            for (int i = 0; i < unitBytes; ++i) {
                const int shift = byteOrder == ByteOrder::LsbFirst ? 8 * i : 8 * (unitBytes - 1 - i);
                p[i] = static_cast<std::uint8_t>(unit >> shift);
            }
        }
    return bitmap;
}

// What a depth-24 screen delivers: 32-bit pixels 0x00RRGGBB, least
// significant byte first. `pad` goes into the unused top byte.
inline DeviceBitmap XrgbBitmap(
    std::int32_t width, std::int32_t height, std::vector<std::uint32_t> rgb, std::uint8_t pad = 0)
{
    for (std::uint32_t& p : rgb)
        p |= std::uint32_t { pad } << 24;
    return DirectBitmap(width, height, 24, 32, 0xff0000, 0xff00, 0xff, ByteOrder::LsbFirst, rgb);
}

// A palette screen's bitmap: `indices` (top row first) packed at
// `bitsPerPixel` bits in `bitOrder`, with the screen's colour map.
inline DeviceBitmap IndexedBitmap(std::int32_t width, std::int32_t height, std::uint16_t depth,
    std::uint16_t bitsPerPixel, ByteOrder bitOrder, const std::vector<std::uint8_t>& indices,
    std::vector<PaletteColor> colormap)
{
    DeviceBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.depth = depth;
    bitmap.bitsPerPixel = bitsPerPixel;
    bitmap.bytesPerLine = (static_cast<std::uint32_t>(width) * bitsPerPixel + 31) / 32 * 4;
    bitmap.bitOrder = bitOrder;
    bitmap.pixels.assign(static_cast<std::size_t>(bitmap.bytesPerLine) * height, 0);
    bitmap.colormap = std::move(colormap);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t index = indices[static_cast<std::size_t>(y) * width + x];
            std::uint8_t* row = bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.bytesPerLine;
            const std::uint32_t bit = static_cast<std::uint32_t>(x) * bitsPerPixel;
            const std::uint32_t inByte = bit % 8;
            const std::uint32_t shift = bitOrder == ByteOrder::LsbFirst ? inByte : 8 - bitsPerPixel - inByte;
            row[bit / 8] |= static_cast<std::uint8_t>(index << shift);
        }
    return bitmap;
}

// The rows of a DIB of `bitCount` bits holding `values` (top row first):
// palette indices at 1, 4 and 8 bits, 5-5-5 pixels at 16, 0x00RRGGBB at 24
// and 32. Bottom row first, each row padded with zeros to 32 bits.
inline std::vector<std::uint8_t> DibRows(
    std::int32_t width, std::int32_t height, std::uint16_t bitCount, const std::vector<std::uint32_t>& values)
{
    const std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
    std::vector<std::uint8_t> rows(stride * height, 0);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* row = rows.data() + stride * (height - 1 - y);
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t v = values[static_cast<std::size_t>(y) * width + x];
            switch (bitCount) {
            case 1:
                row[x / 8] |= static_cast<std::uint8_t>(v << (7 - x % 8));
                break;
            case 4:
                row[x / 2] |= static_cast<std::uint8_t>(x % 2 ? v : v << 4);
                break;
            case 8:
                row[x] = static_cast<std::uint8_t>(v);
                break;
            case 16:
                row[2 * x] = static_cast<std::uint8_t>(v);
                row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            case 24:
                row[3 * x] = static_cast<std::uint8_t>(v);
                row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
                break;
            default:
                for (int i = 0; i < 4; ++i)
                    row[4 * x + i] = static_cast<std::uint8_t>(v >> (8 * i));
                break;
            }
        }
    }
    return rows;
}

// The first `count` bytes of a block (all of them for 0).
inline std::vector<std::uint8_t> BytesOf(const MemoryBlock& block, std::size_t count = 0)
{
    BlockLock lock(block);
    if (!lock)
        return {};
    if (count == 0)
        count = block.Size();
    return std::vector<std::uint8_t>(lock.bytes(), lock.bytes() + count);
}

inline std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t { bytes[at + 3] } << 24);
}

inline std::uint16_t Le16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

} // namespace zentak::image::testing
