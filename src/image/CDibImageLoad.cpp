// Making the packed DIB of a capture and the snapshot of the screen's palette.
#include <algorithm>
#include <cstring>

#include "image/BlockLock.h"
#include "image/CDibImage.h"
#include "image/DefaultPalette.h"
#include "image/DevicePixelReader.h"
#include "image/DibLayout.h"
#include "image/OwnDepthDib.h"

namespace zentak::image {

bool CDibImage::LoadFromBitmap(const DeviceBitmap& bitmap, ScreenPalette& palette)
{
    m_hBlock.Free();
    m_nWidth = bitmap.width;
    m_nHeight = bitmap.height;
    m_nBitCount = DevicePixelReader::DibBitCountFor(bitmap);

    // A bitmap whose pixels cannot be read, or whose block would not fit in
    // 32-bit sizes, gives no block at all rather than a wrong one.
    const auto reader = DevicePixelReader::For(bitmap);
    if (!reader)
        return false;
    const auto bytes = dib_layout::BlockBytes(m_nWidth, m_nHeight, m_nBitCount);
    if (!bytes)
        return false;

    // Every byte of the block is written below, so it need not start zeroed.
    MemoryBlock block = MemoryBlock::Allocate(*bytes, BlockFill::Uninitialised);
    if (!block)
        return false;
    {
        BlockLock lock(block);
        if (!lock)
            return false;
        if (auto snapshot = MakeScreenPalette(bitmap))
            palette = std::move(*snapshot);
        WriteOwnDepthDib(*reader, bitmap, lock.bytes());
    }
    m_hBlock = std::move(block);
    return true;
}

std::optional<ScreenPalette> CDibImage::MakeScreenPalette(const DeviceBitmap& bitmap)
{
    // Only the colour map of a palette screen says what its pixels mean; a
    // direct-colour screen (whatever colour map it may have) gets the default.
    const std::size_t entries = bitmap.isPaletteBased() ? bitmap.colormap.size() : 0;
    if (entries == 0 || entries > 256)
        return DefaultPalette();

    // The entries are staged in a movable block like every other allocation
    // of the picture, so that lack of memory gives none instead of raising.
    MemoryBlock record = MemoryBlock::Allocate(8 + 4 * entries, BlockFill::Zeroed);
    BlockLock lock(record);
    if (!lock)
        return std::nullopt;
    std::uint8_t* entry = lock.bytes() + 4;
    for (const PaletteColor& color : bitmap.colormap) {
        entry[0] = color.red;
        entry[1] = color.green;
        entry[2] = color.blue;
        entry += 4;
    }
    ScreenPalette snapshot;
    snapshot.isDefault = false;
    snapshot.colors.resize(entries);
    entry = lock.bytes() + 4;
    for (PaletteColor& color : snapshot.colors) {
        color.red = entry[0];
        color.green = entry[1];
        color.blue = entry[2];
        entry += 4;
    }
    return snapshot;
}

} // namespace zentak::image
