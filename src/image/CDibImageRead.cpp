// Reading the device bitmap again: at 1, 4 or 8 bits through colour
// reduction, or at its own depth.
#include <cstring>
#include <new>
#include <optional>

#include "image/BlockLock.h"
#include "image/CDibImage.h"
#include "image/ColorReducer.h"
#include "image/DefaultPalette.h"
#include "image/DevicePixelReader.h"
#include "image/DibLayout.h"
#include "image/OwnDepthDib.h"

namespace zentak::image {
namespace {

    // Copies the picture at the depth the reader reports. A size that BlockBytes rejects, or a
    // lock that fails, gives an empty block.
    MemoryBlock ReadOwnDepth(const DevicePixelReader& reader, const DeviceBitmap& bitmap)
    {
        const auto bytes = dib_layout::BlockBytes(reader.width(), reader.height(), reader.dibBitCount());
        if (!bytes)
            return {};
        MemoryBlock block = MemoryBlock::Allocate(*bytes, BlockFill::Uninitialised);
        BlockLock lock(block);
        if (!lock)
            return {};
        WriteOwnDepthDib(reader, bitmap, lock.bytes());
        // The result is formed before the locals are destroyed, so the lock is let go by hand to
        // pass the block on unlocked.
        lock.Release();
        return block;
    }

} // namespace

// The depth picks the road: 0 or the reader's own bit count copies the pixels and ignores
// `palette`; 1, 4 or 8 goes through ReduceColors; anything else gives an empty block. With an own
// depth of 24, for instance, 24 copies, 8 reduces and 16 yields nothing.
MemoryBlock CDibImage::ReadBitmapBits(
    const DeviceBitmap& bitmap, std::uint16_t depth, const ScreenPalette* palette)
{
    const auto reader = DevicePixelReader::For(bitmap);
    if (!reader)
        return {};
    if (depth == 0 || depth == reader->dibBitCount())
        return ReadOwnDepth(*reader, bitmap);
    if (depth != 1 && depth != 4 && depth != 8)
        return {};
    if (!palette)
        palette = &DefaultPalette();

    const std::int32_t width = reader->width();
    const std::int32_t height = reader->height();
    const auto stride = dib_layout::Stride(width, depth);
    const auto imageBytes = dib_layout::ImageBytes(width, height, depth);
    const auto bytes = dib_layout::BlockBytes(width, height, depth);
    if (!stride || !imageBytes || !bytes)
        return {};
    MemoryBlock block = MemoryBlock::Allocate(*bytes, BlockFill::Zeroed);
    {
        BlockLock lock(block);
        if (!lock)
            return {};

        // Colour reduction reads 0x00RRGGBB rows: the screen's own when it
        // delivers exactly those, otherwise a converted copy of the picture.
        RgbImage source { reader->RgbRowsInPlace(), width, height, reader->StridePixels() };
        // Declared in this order so that the lock is destroyed before the block it holds; both
        // outlive the ReduceColors call that reads `source.pixels`.
        MemoryBlock converted;
        std::optional<BlockLock> convertedLock;
        if (!source.pixels) {
            // Starting from a size_t widens the whole product: 40000 by 30000 pixels need
            // 4,800,000,000 bytes, beyond 32 bits, though the 1-bit pixels take only 150,000,000.
            converted = MemoryBlock::Allocate(
                std::size_t { 4 } * static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height),
                BlockFill::Uninitialised);
            convertedLock.emplace(converted);
            if (!*convertedLock)
                return {};
            auto* rgb = reinterpret_cast<std::uint32_t*>(convertedLock->bytes());
            for (std::int32_t y = 0; y < height; ++y)
                reader->ReadRgbRow(y, rgb + static_cast<std::size_t>(y) * static_cast<std::uint32_t>(width));
            // The copy has no padding between rows, so its stride is the width and no longer the
            // reader's.
            source.pixels = rgb;
            source.stridePixels = static_cast<std::uint32_t>(width);
        }

        std::uint8_t* start = lock.bytes();
        BitmapInfoHeader::ForPicture(width, height, depth, *imageBytes).Store(start);
        PaletteColor table[256] = {};
        // Fitting a palette needs working memory of its own; running out of
        // it fails this road like any other lack of memory, with none.
        try {
            ReduceColors(source, depth, palette, table, PixelData(start), *stride);
        } catch (const std::bad_alloc&) {
            return {};
        }
        // The colour table follows the header directly, each entry stored as blue, green, red and
        // a zero byte.
        std::uint8_t* entry = start + BitmapInfoHeader::kBytes;
        for (std::uint16_t i = 0; i < dib_layout::ColorCount(depth); ++i, entry += 4) {
            entry[0] = table[i].blue;
            entry[1] = table[i].green;
            entry[2] = table[i].red;
            entry[3] = 0;
        }
    }
    return block;
}

} // namespace zentak::image
