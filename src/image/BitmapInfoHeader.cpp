/*
 * Converts the header between values and 40 little-endian bytes; Load and Store share the same
 * offsets, so a change to one needs the same change in the other.
 */
#include "image/BitmapInfoHeader.h"

#include "image/LittleEndian.h"

namespace zentak::image {

// Fields not set here keep their defaults: biSize 40, one plane, BI_RGB and zero colour counts.
BitmapInfoHeader BitmapInfoHeader::ForPicture(
    std::int32_t width, std::int32_t height, std::uint16_t bitCount, std::uint32_t sizeImage)
{
    BitmapInfoHeader header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = bitCount;
    header.biSizeImage = sizeImage;
    return header;
}

// Needs 40 readable bytes and takes the values unchecked; a biSizeImage of 0 stays 0 here and is
// completed by CDibImage::ReadHeader.
BitmapInfoHeader BitmapInfoHeader::Load(const std::uint8_t* bytes)
{
    BitmapInfoHeader header;
    header.biSize = LoadLe32(bytes + 0);
    // The cast keeps the bit pattern, so the bytes ff ff ff ff give -1.
    header.biWidth = static_cast<std::int32_t>(LoadLe32(bytes + 4));
    header.biHeight = static_cast<std::int32_t>(LoadLe32(bytes + 8));
    header.biPlanes = LoadLe16(bytes + 12);
    header.biBitCount = LoadLe16(bytes + 14);
    header.biCompression = LoadLe32(bytes + 16);
    header.biSizeImage = LoadLe32(bytes + 20);
    header.biXPelsPerMeter = static_cast<std::int32_t>(LoadLe32(bytes + 24));
    header.biYPelsPerMeter = static_cast<std::int32_t>(LoadLe32(bytes + 28));
    header.biClrUsed = LoadLe32(bytes + 32);
    header.biClrImportant = LoadLe32(bytes + 36);
    return header;
}

void BitmapInfoHeader::Store(std::uint8_t* bytes) const
{
    StoreLe32(bytes + 0, biSize);
    StoreLe32(bytes + 4, static_cast<std::uint32_t>(biWidth));
    StoreLe32(bytes + 8, static_cast<std::uint32_t>(biHeight));
    StoreLe16(bytes + 12, biPlanes);
    StoreLe16(bytes + 14, biBitCount);
    StoreLe32(bytes + 16, biCompression);
    StoreLe32(bytes + 20, biSizeImage);
    StoreLe32(bytes + 24, static_cast<std::uint32_t>(biXPelsPerMeter));
    StoreLe32(bytes + 28, static_cast<std::uint32_t>(biYPelsPerMeter));
    StoreLe32(bytes + 32, biClrUsed);
    StoreLe32(bytes + 36, biClrImportant);
}

} // namespace zentak::image
