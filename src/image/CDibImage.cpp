// The record's lifetime and the queries over a packed DIB block.
#include "image/CDibImage.h"

#include <cstring>

#include "image/BlockLock.h"
#include "image/DibLayout.h"
#include "image/LittleEndian.h"

namespace zentak::image {

void CDibImage::FreeDib() { m_hBlock.Free(); }

std::uint16_t CDibImage::ColorCount(const std::uint8_t* header)
{
    return dib_layout::ColorCount(LoadLe16(header + 14));
}

std::uint16_t CDibImage::ColorTableBytes(const std::uint8_t* header) { return ColorCount(header) * 4; }

std::uint8_t* CDibImage::PixelData(std::uint8_t* header)
{
    // The header's own biSize, not a constant 40, says where the table starts.
    return header + LoadLe32(header) + ColorTableBytes(header);
}

const std::uint8_t* CDibImage::PixelData(const std::uint8_t* header)
{
    return header + LoadLe32(header) + ColorTableBytes(header);
}

bool CDibImage::LockParts(
    const MemoryBlock& block, std::uint8_t*& header, std::uint8_t*& colorTable, std::uint8_t*& pixels)
{
    std::uint8_t* start = block.Lock();
    if (!start)
        return false;
    if (block.Size() < BitmapInfoHeader::kBytes) {
        block.Unlock();
        return false;
    }
    // The caller holds the lock from here on and undoes it.
    header = start;
    colorTable = start + LoadLe32(start);
    pixels = PixelData(start);
    return true;
}

bool CDibImage::ReadHeader(const MemoryBlock& block, BitmapInfoHeader& header)
{
    BlockLock lock(block);
    if (!lock || lock.size() < BitmapInfoHeader::kBytes)
        return false;
    BitmapInfoHeader copy = BitmapInfoHeader::Load(lock.bytes());
    if (copy.biSizeImage == 0)
        copy.biSizeImage = dib_layout::ImageBytes(copy.biWidth, copy.biHeight, copy.biBitCount).value_or(0);
    if (copy.biClrUsed == 0)
        copy.biClrUsed = dib_layout::ColorCount(copy.biBitCount);
    header = copy;
    return true;
}

MemoryBlock CDibImage::CloneBlock(const MemoryBlock& block)
{
    if (!block)
        return {};
    MemoryBlock clone = MemoryBlock::Allocate(block.Size(), BlockFill::Zeroed);
    if (!clone)
        return {};
    BlockLock from(block);
    BlockLock to(clone);
    if (!from || !to)
        return {};
    // Every byte of the source's whole size, so that bytes past the rows travel too.
    std::memcpy(to.bytes(), from.bytes(), block.Size());
    to.Release();
    return clone;
}

} // namespace zentak::image
