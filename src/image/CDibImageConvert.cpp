// Copies of the picture at another depth.
#include "image/BlockLock.h"
#include "image/CDibImage.h"
#include "image/DibLayout.h"
#include "image/DibRowConverter.h"
#include "image/PackedDibView.h"
#include "image/RowBands.h"

namespace zentak::image {

MemoryBlock CDibImage::ConvertDepth(
    MemoryBlock block, std::uint16_t depth, const DeviceBitmap& bitmap, const ScreenPalette& palette)
{
    // `block` is taken over and released on return, whichever road is taken.
    if (!block)
        return {};
    if (depth <= 8)
        return ReadBitmapBits(bitmap, depth, &palette);
    return ConvertDirect(block, depth);
}

MemoryBlock CDibImage::ConvertDirect(const MemoryBlock& source, std::uint16_t depth)
{
    if (depth < 16)
        return {};
    BlockLock sourceLock(source);
    if (!sourceLock)
        return {};
    const auto from = PackedDibView::Of(sourceLock.bytes(), sourceLock.size());
    if (!from)
        return {};
    MemoryBlock target = AllocDirect(from->width(), from->height(), depth);
    if (!target)
        return {};
    const auto converter = DibRowConverter::Between(*from, depth);
    if (!converter)
        return {};
    {
        BlockLock targetLock(target);
        if (!targetLock)
            return {};
        std::uint8_t* rows = PixelData(targetLock.bytes());
        const std::uint32_t targetStride = *dib_layout::Stride(from->width(), depth);
        // Both blocks store the bottom row first, so rows pair up in order.
        // Each row depends on its source row alone, so bands of rows are
        // converted on threads side by side with the same result.
        const RowBands bands(from->height(), static_cast<std::size_t>(from->width()));
        bands.Run([&](unsigned, std::int32_t begin, std::int32_t end) {
            for (std::int32_t y = begin; y < end; ++y)
                converter->Convert(from->pixels + static_cast<std::size_t>(y) * from->stride,
                    rows + static_cast<std::size_t>(y) * targetStride);
        });
    }
    return target;
}

MemoryBlock CDibImage::AllocDirect(std::int32_t width, std::int32_t height, std::uint16_t depth)
{
    if (depth != 16 && depth != 24 && depth != 32)
        return {};
    const auto size = dib_layout::ImageBytes(width, height, depth);
    const auto bytes = dib_layout::BlockBytes(width, height, depth);
    if (!size || !bytes)
        return {};
    MemoryBlock block = MemoryBlock::Allocate(*bytes, BlockFill::Zeroed);
    BlockLock lock(block);
    if (!lock)
        return {};
    BitmapInfoHeader::ForPicture(width, height, depth, *size).Store(lock.bytes());
    lock.Release();
    return block;
}

} // namespace zentak::image
