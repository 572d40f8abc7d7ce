// Writing the picture as a BMP file.
#include "image/BlockLock.h"
#include "image/BmpFileHeader.h"
#include "image/CDibImage.h"
#include "image/CFile.h"
#include "image/PackedDibView.h"

namespace zentak::image {

std::uint16_t CDibImage::DepthForKind(BitmapKind kind)
{
    switch (kind) {
    case kBitmapKindMonochrome:
        return 1;
    case kBitmapKind16Colors:
        return 4;
    case kBitmapKind256Colors:
        return 8;
    case kBitmapKind16Bit:
        return 16;
    case kBitmapKind24Bit:
        return 24;
    default:
        return 0;
    }
}

bool CDibImage::SaveBmp(
    CFile& file, const DeviceBitmap& bitmap, const ScreenPalette& palette, BitmapKind kind) const
{
    if (!m_hBlock)
        return false;
    BitmapInfoHeader header;
    if (!ReadHeader(m_hBlock, header))
        return false;

    // A copy at another depth lives only for this call; the picture's own
    // block and numbers stay as captured.
    const std::uint16_t depth = DepthForKind(kind);
    MemoryBlock converted;
    if (depth != header.biBitCount) {
        converted = ConvertDepth(CloneBlock(m_hBlock), depth, bitmap, palette);
        if (!converted)
            return false;
    }
    const MemoryBlock& toWrite = converted ? converted : m_hBlock;

    BlockLock lock(toWrite);
    if (!lock)
        return false;
    // The sizes come from the header; a block that does not hold all it
    // announces is not written rather than read past its end.
    const auto dib = PackedDibView::Of(lock.bytes(), lock.size());
    if (!dib)
        return false;
    const auto fileHeader
        = BmpFileHeader::ForDib(dib->dibBytes, static_cast<std::uint32_t>(dib->pixels - lock.bytes()));
    if (!fileHeader)
        return false;
    std::uint8_t headerBytes[BmpFileHeader::kBytes];
    fileHeader->Store(headerBytes);
    file.Write(headerBytes, sizeof headerBytes);
    file.Write(lock.bytes(), dib->dibBytes);
    return true;
}

} // namespace zentak::image
