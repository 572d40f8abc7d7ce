// The record's lifetime and the queries over a packed DIB block.
#include "image/CDibImage.h"

#include <cstring>

#include "image/BlockLock.h"
#include "image/DibLayout.h"
#include "image/LittleEndian.h"
#include "image/ParallelBands.h"

namespace zentak::image {

namespace {

    // Below this many bytes a part of a clone is not worth a thread of its own.
    constexpr std::size_t kClonePartBytes = std::size_t(4) << 20;

} // namespace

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
    // Every byte is copied below, so the clone need not be cleared first.
    MemoryBlock clone = MemoryBlock::Allocate(block.Size(), BlockFill::Uninitialised);
    if (!clone)
        return {};
    BlockLock from(block);
    BlockLock to(clone);
    if (!from || !to)
        return {};
    // Every byte of the source's whole size, so that bytes past the rows travel
    // too; a large block is copied in parts on threads side by side.
    const std::size_t bytes = block.Size();
    const unsigned parts = BandCountFor(bytes, kClonePartBytes);
    RunBands(parts, [&](unsigned part) {
        const std::size_t begin = BandBegin(bytes, parts, part);
        const std::size_t end = BandBegin(bytes, parts, part + 1);
        std::memcpy(to.bytes() + begin, from.bytes() + begin, end - begin);
    });
    to.Release();
    return clone;
}

} // namespace zentak::image
